#!/usr/bin/env bash
# Fails when a C++ file of the project does not follow .clang-format; with --fix, formats them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/arrows/planted/*' 2>/dev/null || true)
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find src app tests bench fuzz -name '*.cpp' -o -name '*.h' | grep -v '^tests/arrows/planted/')
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
