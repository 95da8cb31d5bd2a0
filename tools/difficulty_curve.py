#!/usr/bin/env python3
"""Prints how often the autoplay bot crashes, per tier of levels: the game's difficulty curve.

Each job plays one tier headless with one seed, starting from a save file at the tier's first
level (written with zandor-save), in its own data folder, for as many attempts as the tier has
levels; the crashes and attempts are read back from the job's analytics log. Rewarded videos are
off by default, so a crash is never revived: every attempt ends in a crash or a win, and every
tier gets the same number of attempts.

    tools/difficulty_curve.py [--first 1] [--levels 100] [--seeds 40] [--tier 5] [--jobs 6] [--build build]

The bot misjudges a hazard now and then (wider pipe, collar, outer ring), so crashes per attempt
grow with the number of hazards a level puts in its way.
"""
import argparse
import json
import re
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EVENT = re.compile(r"^level_(\d+)_(start|failed|complete)$")
# A level of 100 layers takes about 4000 frames with its screens; give every attempt room.
FRAMES_PER_ATTEMPT = 9000
# Two "failed" events of one level closer than this belong to the same crash.
SAME_CRASH_SECONDS = 1.0


def job(build, work, seed, first, attempts, ads):
    data = work / f"seed{seed}-level{first}"
    data.mkdir(parents=True)
    record = json.dumps({"level": first})
    # Each tier gets its own game seed: from a fresh save, two tiers drawing on the same patterns
    # would otherwise replay the very same run.
    game_seed = seed * 10000 + first
    subprocess.run([str(build / "app" / "zandor-save"), "encode", str(data / "save.dat")], input=record,
                   text=True, check=True)
    # A player this far has seen the rating request; without this it would open over the first
    # attempt of every run from level 10 on.
    (data / "prefs.json").write_text(json.dumps({"RatingRequestShown": 1}))
    subprocess.run([str(build / "app" / "zandor"), "--headless", "--autoplay", "--levels", str(attempts),
                    "--frames", str(attempts * FRAMES_PER_ATTEMPT), "--seed", str(game_seed), "--ads", ads,
                    "--data-dir", str(data), "--summary", str(data / "summary.json")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return read_log(data / "analytics.jsonl")


def read_log(path):
    """Per level: [attempts, crashes, wins]."""
    counts = defaultdict(lambda: [0, 0, 0])
    last_crash = {}
    for line in path.read_text().splitlines():
        entry = json.loads(line)
        if entry.get("service") != "primary" or "name" not in entry:
            continue
        m = EVENT.match(entry["name"])
        if not m:
            continue
        level, what, t = int(m.group(1)), m.group(2), entry.get("t", 0.0)
        if what == "start":
            counts[level][0] += 1
        elif what == "complete":
            counts[level][2] += 1
        elif t - last_crash.get(level, -1e9) > SAME_CRASH_SECONDS:
            counts[level][1] += 1
            last_crash[level] = t
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--first", type=int, default=1, help="lowest level measured")
    ap.add_argument("--levels", type=int, default=100, help="highest level measured")
    ap.add_argument("--seeds", type=int, default=40, help="seeds 1..N, each plays every tier")
    ap.add_argument("--tier", type=int, default=5, help="levels per row of the table and attempts per run")
    ap.add_argument("--jobs", type=int, default=6, help="games run at once (at most 6)")
    ap.add_argument("--ads", default="fill,no-rewarded", help="ad behaviour (see zandor --help)")
    ap.add_argument("--build", type=Path, default=ROOT / "build", help="build folder with app/zandor")
    args = ap.parse_args()
    jobs = max(1, min(args.jobs, 6))

    work = Path(tempfile.mkdtemp(prefix="zandor-curve-"))
    try:
        starts = range(args.first, args.levels + 1, args.tier)
        plan = [(seed, first) for seed in range(1, args.seeds + 1) for first in starts]
        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda p: job(args.build, work, p[0], p[1], args.tier, args.ads), plan))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    tiers = defaultdict(lambda: [0, 0, 0])
    for counts in results:
        for level, c in counts.items():
            if args.first <= level <= args.levels:
                t = tiers[(level - args.first) // args.tier]
                for i in range(3):
                    t[i] += c[i]
    print(f"{args.seeds} seeds, levels {args.first}-{args.levels}, {len(plan)} runs of {args.tier} attempts, ads {args.ads}")
    print(f"{'levels':>9} {'attempts':>8} {'wins':>5} {'crashes':>7} {'per attempt':>11}")
    for t in sorted(tiers):
        attempts, crashes, wins = tiers[t]
        lo, hi = args.first + t * args.tier, min(args.first + (t + 1) * args.tier - 1, args.levels)
        rate = crashes / attempts if attempts else 0.0
        print(f"{lo:>4}-{hi:<4} {attempts:>8} {wins:>5} {crashes:>7} {rate:>11.3f}  {'#' * round(rate * 100)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
