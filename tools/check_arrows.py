#!/usr/bin/env python3
"""Fails when an #include in src/ or app/ breaks the allowed folder arrows.

The arrows are read from docs/architecture.md, the one place they are written down: the table
under "## Allowed arrows" (a folder and the folders it stands on; a folder may include what its
arrows reach, directly or through others) and the table under "## Library headers" (which
folders alone may include a library's headers). A file belongs to the longest folder of the
table that contains it. Engine code (src/platform) must also stay in namespace eng.

  tools/check_arrows.py [--root DIR] [--doc FILE]

Exit status 0 when everything keeps to the arrows, 1 with one line per place that does not.
"""
import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CODE = re.compile(r"`([^`]+)`")


def table_rows(doc_lines, heading):
    """The cells of each row of the first table after `heading`."""
    rows, inside = [], False
    for line in doc_lines:
        if line.strip() == heading:
            inside = True
            continue
        if not inside:
            continue
        if line.startswith("#"):
            break
        stripped = line.strip()
        if not stripped.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in stripped.strip("|").split("|")]
        if all(set(c) <= set("-: ") for c in cells):
            continue  # the rule under the header row
        rows.append(cells)
    return rows[1:]  # without the header row


def read_arrows(doc):
    lines = doc.read_text(encoding="utf-8").splitlines()
    arrows = {}
    for cells in table_rows(lines, "## Allowed arrows"):
        folders = CODE.findall(cells[0])
        if len(folders) != 1 or len(cells) < 2:
            sys.exit(f"{doc}: an arrow row names one folder and what it stands on: {' | '.join(cells)}")
        arrows[folders[0]] = CODE.findall(cells[1])
    if not arrows:
        sys.exit(f'{doc}: no table under "## Allowed arrows"')
    for folder, targets in arrows.items():
        for target in targets:
            if target not in arrows:
                sys.exit(f"{doc}: `{folder}` stands on `{target}`, which has no row of its own")
    libraries = []
    for cells in table_rows(lines, "## Library headers"):
        prefixes = [p.strip("<>…") for p in CODE.findall(cells[0])]
        libraries.append((prefixes, CODE.findall(cells[1]) if len(cells) > 1 else []))
    return arrows, libraries


def reach(arrows):
    """Every folder each folder may include, itself included; stops on a cycle."""
    reached = {}

    def visit(folder, path):
        if folder in path:
            cycle = " -> ".join(path[path.index(folder):] + [folder])
            sys.exit(f"the arrows run in a circle: {cycle}")
        if folder not in reached:
            below = {folder}
            for target in arrows[folder]:
                below |= visit(target, path + [folder])
            reached[folder] = below
        return reached[folder]

    for folder in arrows:
        visit(folder, [])
    return reached


def folder_of(relative, folders):
    """The longest folder of the table that holds this path ("core/x.h", "app/main.cpp")."""
    best = None
    for folder in folders:
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def checked_files(root):
    for top in ("src", "app"):
        if not (root / top).is_dir():
            continue
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def name_in_table(root, path):
    """src/core/x.h -> core/x.h; app/main.cpp -> app/main.cpp."""
    relative = path.relative_to(root).as_posix()
    return relative[len("src/"):] if relative.startswith("src/") else relative


def resolve(root, including, text):
    """The file an include names, as a table name, or None when it is no file of ours."""
    for candidate in (root / "src" / text, root / text, including.parent / text):
        if candidate.is_file():
            return name_in_table(root, candidate.resolve())
    return None


def check(root, doc):
    arrows, libraries = read_arrows(doc)
    reached = reach(arrows)
    root = root.resolve()
    problems = []
    for path in checked_files(root):
        name = name_in_table(root, path)
        folder = folder_of(name, arrows)
        if folder is None:
            problems.append(f"{name}: lies in no folder of the arrow table")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        if folder.startswith("platform") and re.search(r"\bnamespace\s+Kelu\b", text):
            problems.append(f"{name}: engine code opens the game's namespace Kelu")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, included = match.groups()
            where = f"{name}:{number}"
            if kind == "<":
                for prefixes, owners in libraries:
                    if any(included.startswith(p) for p in prefixes) and folder_of(name, owners) is None:
                        problems.append(f"{where}: <{included}> belongs to {', '.join(owners)} only")
                continue
            target = resolve(root, path, included)
            if target is None:
                problems.append(f'{where}: "{included}" is no file of the project')
                continue
            target_folder = folder_of(target, arrows)
            if target_folder not in reached[folder]:
                problems.append(f'{where}: {folder} may not include {target_folder} ("{included}")')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = Path(__file__).resolve().parent.parent
    parser.add_argument("--root", type=Path, default=here, help="the project's root folder")
    parser.add_argument("--doc", type=Path, help="the arrow tables (default: ROOT/docs/architecture.md)")
    args = parser.parse_args()
    doc = args.doc or args.root / "docs" / "architecture.md"
    problems = check(args.root, doc)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} place(s) break the folder arrows of {doc}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
