#!/usr/bin/env python3
"""Writes assets/PatternList.json: the level patterns, harder with the level.

Pipe radii stay within 0.3 .. 0.6 so that the released slicer (1.3 wide) always fits; out-ring
obstacles sit only on slim pipes (radius <= 0.45) so their arms clear the fruit. Run it again after
changing the tiers; the seed keeps the output stable.
"""
import json
import random
from pathlib import Path

NONE, IN_RING, OUT_RING = 0, 1, 2

# (minLevel, maxLevel, patterns, pipes per pattern, radius choices, in-ring chance, out-ring chance)
TIERS = [
    (1, 2, 4, (4, 6), [0.5, 0.5, 0.45, 0.55], 0.0, 0.0),
    (3, 5, 5, (4, 6), [0.4, 0.45, 0.5, 0.55], 0.18, 0.0),
    (6, 9, 5, (5, 7), [0.35, 0.45, 0.5, 0.6], 0.2, 0.12),
    (10, 14, 6, (5, 8), [0.3, 0.4, 0.5, 0.6], 0.22, 0.18),
    (15, 22, 6, (6, 8), [0.3, 0.35, 0.45, 0.55, 0.6], 0.25, 0.22),
    (23, 0, 8, (6, 9), [0.3, 0.35, 0.4, 0.5, 0.6], 0.28, 0.28),
]


def pipe(rng, radii, in_chance, out_chance, previous):
    radius = rng.choice(radii)
    # Avoid two wide pipes in a row too often: a wider pipe after a slim one is the real test.
    if previous is not None and radius == previous and rng.random() < 0.5:
        radius = rng.choice(radii)
    roll = rng.random()
    kind = NONE
    if roll < out_chance and radius <= 0.45:
        kind = OUT_RING
    elif roll < out_chance + in_chance:
        kind = IN_RING
    return {"radius": radius, "ObstacleType": kind, "obstacleInTop": kind != NONE and rng.random() < 0.5}


def main():
    rng = random.Random(20261222)
    patterns = []
    for lo, hi, count, (short, long), radii, in_chance, out_chance in TIERS:
        for _ in range(count):
            pipes = []
            previous = None
            for _ in range(rng.randint(short, long)):
                p = pipe(rng, radii, in_chance, out_chance, previous)
                previous = p["radius"]
                pipes.append(p)
            # Never open a pattern with an obstacle: the player needs one pipe to read it.
            pipes[0]["ObstacleType"], pipes[0]["obstacleInTop"] = NONE, False
            patterns.append({"minLevel": lo, "maxLevel": hi, "pipes": pipes})
    out = Path(__file__).resolve().parent.parent / "assets" / "PatternList.json"
    lines = ",\n  ".join(json.dumps(p, separators=(",", ":")) for p in patterns)
    out.write_text('{"patterns": [\n  ' + lines + "\n]}\n")
    print(f"{out}: {len(patterns)} patterns")


if __name__ == "__main__":
    main()
