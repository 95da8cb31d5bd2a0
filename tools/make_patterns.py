#!/usr/bin/env python3
"""Writes assets/PatternList.json: the level patterns, harder with the level.

The hazards of a pattern are its step-ups (a pipe wider than the one before it, which the player
must release for), its collars (in-ring obstacles, released to pass) and its outer rings (out-ring
obstacles, held tight to pass). Each group of patterns gets exact shares of them per pipe, so the
difficulty follows the tables below rather than the luck of the draw:

- level 1: a few plain pipes, then a gentle step-up that teaches releasing; no obstacles;
- levels 2-50: overlapping groups, each one a little harder than the one before, so the mix at
  any level changes a little from the last one (the level's length grows up to level 36, after
  that only the patterns make it harder);
- levels 51-150: themed groups of six levels that take turns (breather, staircase, collar lane,
  ring garden, gauntlet, mixed), slowly harder from one round to the next;
- from level 151 on: one open-ended pool with patterns of every theme.

Content rules kept here: radii 0.3 .. 0.6 (the released slicer, 1.3 wide, clears 2 x 0.6 + 0.05);
outer rings only on pipes of radius <= 0.45, where their arms clear the fruit; no pattern opens
with an obstacle, so the player gets one pipe to read it; every pattern has at least three pipes.
The seed keeps the output stable: run it again after changing a table, then check the curve with
tools/difficulty_curve.py.
"""
import json
import random
from dataclasses import dataclass
from pathlib import Path

NONE, IN_RING, OUT_RING = 0, 1, 2
RADII = [0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6]
MAX_RING_RADIUS = 0.45
OPENING = 0.45  # the widest first pipe of a pattern, and the narrowest last one
LAST_RAMP_LEVEL = 50
THEMES_END = 150


@dataclass
class Group:
    lo: int
    hi: int  # 0: no upper bound
    count: int  # patterns
    pipes: tuple  # (fewest, most) pipes per pattern
    steps: float  # step-ups per pipe
    collars: float  # in-rings per pipe
    rings: float  # out-rings per pipe
    sizes: tuple  # radius changes of a step-up
    lowest: float  # the narrowest pipe
    calm: float  # chance that a pipe without a step-up keeps the radius of the one before it (else narrower)
    combo: float  # chance that an obstacle sits at the top of a pipe just stepped up into
    name: str = ""


# Level 1, by hand: three equal pipes to learn holding, then a step-up to learn releasing.
LESSON = [
    [0.45, 0.45, 0.45, 0.55, 0.55, 0.5],
    [0.4, 0.4, 0.4, 0.5, 0.5, 0.45, 0.45],
    [0.35, 0.35, 0.35, 0.45, 0.45, 0.5],
    [0.45, 0.45, 0.45, 0.5, 0.45, 0.45, 0.55],
]


def lerp(a, b, t):
    return a + (b - a) * max(0.0, min(1.0, t))


# The ramp's shares per pipe at a few levels, in between straight lines: level, step-ups, collars,
# rings. The level's length grows up to level 36, so the shares rise fast early and slower in the
# middle; after level 36 they alone make the game harder. The aim is a level that is about as much
# harder than the one before it all the way to level 50.
RAMP = [
    (2, 0.20, 0.04, 0.00),
    (8, 0.28, 0.12, 0.02),
    (14, 0.32, 0.20, 0.05),
    (20, 0.35, 0.24, 0.08),
    (28, 0.37, 0.28, 0.11),
    (36, 0.40, 0.31, 0.13),
    (50, 0.50, 0.43, 0.18),
]


def ramp_at(level):
    for (a, *lo), (b, *hi) in zip(RAMP, RAMP[1:]):
        if level <= b:
            return [lerp(x, y, (level - a) / (b - a)) for x, y in zip(lo, hi)]
    return RAMP[-1][1:]


def ramp():
    """Levels 2-50: a group starts every 3 levels and lasts 9, each a notch harder than the last."""
    groups = []
    for start in range(-4, LAST_RAMP_LEVEL - 2, 3):
        lo, hi = max(2, start), min(start + 8, LAST_RAMP_LEVEL)
        middle = start + 4
        steps, collars, rings = ramp_at(middle)
        t = (middle - 2) / (LAST_RAMP_LEVEL - 2)
        groups.append(Group(
            lo, hi, count=4, pipes=(5, 8), steps=steps, collars=collars, rings=rings,
            sizes=(0.05, 0.1) if t < 0.3 else (0.05, 0.1, 0.15) if t < 0.7 else (0.05, 0.1, 0.15, 0.2),
            lowest=0.4 if t < 0.15 else 0.35 if t < 0.45 else 0.3, calm=0.5, combo=lerp(0.1, 0.5, t),
            name=f"ramp {lo}-{hi}"))
    return groups


# One flavour each, some harder and some easier than the ramp's end, so that the late game rises
# and falls instead of staying flat: name, step-ups, collars, rings per pipe, step-up sizes,
# narrowest pipe, calm.
THEMES = [
    ("mixed", 0.50, 0.42, 0.18, (0.05, 0.1, 0.15, 0.2), 0.3, 0.5),
    ("staircase", 0.66, 0.18, 0.10, (0.05, 0.1), 0.3, 0.5),
    ("breather", 0.34, 0.20, 0.14, (0.1, 0.2, 0.3), 0.3, 0.3),
    ("collar lane", 0.38, 0.58, 0.06, (0.05, 0.1, 0.15), 0.35, 0.5),
    ("ring garden", 0.46, 0.14, 0.46, (0.05, 0.1), 0.3, 0.8),
    ("gauntlet", 0.62, 0.50, 0.22, (0.05, 0.1, 0.15, 0.2, 0.3), 0.3, 0.4),
]


def themed():
    """Levels 51-150 in groups of six levels, the themes taking turns; then all of them at once."""
    groups = []
    for i, lo in enumerate(range(LAST_RAMP_LEVEL + 1, THEMES_END + 1, 6)):
        name, steps, collars, rings, sizes, lowest, calm = THEMES[i % len(THEMES)]
        harder = 1.0 + 0.04 * (i // len(THEMES))  # each round of themes a little harder
        groups.append(Group(lo, min(lo + 5, THEMES_END), 6, (6, 9), min(0.8, steps * harder),
                            min(0.7, collars * harder), rings, sizes, lowest, calm, 0.6, f"{name} {lo}"))
    for name, steps, collars, rings, sizes, lowest, calm in THEMES:
        groups.append(Group(THEMES_END + 1, 0, 3, (6, 9), min(0.8, steps * 1.1), min(0.7, collars * 1.1), rings,
                            sizes, lowest, calm, 0.6, f"endless {name}"))
    return groups


def share(total, weights):
    """Splits `total` into whole parts proportional to `weights` (largest remainder first)."""
    raw = [total * w / sum(weights) for w in weights]
    parts = [int(r) for r in raw]
    for i in sorted(range(len(raw)), key=lambda i: raw[i] - parts[i], reverse=True)[: total - sum(parts)]:
        parts[i] += 1
    return parts


def radii_with_steps(rng, n, ups, group):
    """n radii with exactly `ups` step-ups, opening no wider than OPENING and closing no narrower.

    So whatever pattern comes next, the change from one pattern to the next is never a step-up,
    and a group's step-ups are just the ones made here.
    """
    allowed = [r for r in RADII if r >= group.lowest - 1e-9]
    for _ in range(10000):
        up = set(rng.sample(range(n - 1), ups))
        radii = [rng.choice([r for r in allowed if r <= OPENING + 1e-9])]
        for i in range(n - 1):
            r = radii[-1]
            if i in up:
                options = [round(r + s, 2) for s in group.sizes if r + s <= RADII[-1] + 1e-9]
            elif rng.random() < group.calm:
                options = [r]
            else:  # a drop, which the step-ups after it climb out of
                options = [x for x in allowed if x < r - 1e-9] or [r]
            if not options:
                break
            radii.append(rng.choice(options))
        else:
            if radii[-1] >= OPENING - 1e-9:
                return radii, up
    raise SystemExit(f"{group.name}: no {n} radii with {ups} step-ups")


def lengths(rng, g):
    """Pattern lengths within the group's range, always adding up to the same number of pipes, so
    that the shares of two groups compare without rounding getting in the way."""
    fewest, most = g.pipes
    sizes = [fewest] * g.count
    for _ in range(round(g.count * (fewest + most) / 2) - fewest * g.count):
        sizes[rng.choice([i for i, n in enumerate(sizes) if n < most])] += 1
    return sizes


def make_pattern(rng, g, n, ups, rings, collars):
    for _ in range(1000):
        radii, up = radii_with_steps(rng, n, ups, g)
        # Obstacles right after a step-up make the player release and hold again in a hurry.
        stepped = {i + 1 for i in up}
        first = {i for i in stepped if rng.random() < g.combo}
        free = list(range(1, n))
        rng.shuffle(free)
        free.sort(key=lambda i: i not in first)
        slim = [i for i in free if radii[i] <= MAX_RING_RADIUS][:rings]
        others = [i for i in free if i not in slim][:collars]
        if len(slim) < rings or len(others) < collars:
            continue  # not enough slim pipes for the rings: draw the radii again
        pipes = [{"radius": r} for r in radii]
        for kind, where in ((OUT_RING, slim), (IN_RING, others)):
            for i in where:
                top = (i in stepped and rng.random() < g.combo) or rng.random() < 0.4
                pipes[i].update({"ObstacleType": kind, "obstacleInTop": top})
        return {"minLevel": g.lo, "maxLevel": g.hi, "pipes": pipes}
    raise SystemExit(f"{g.name}: cannot fit {rings} rings and {collars} collars into {n} pipes")


def make_group(rng, g):
    sizes = lengths(rng, g)
    total = sum(sizes)
    slots = [n - 1 for n in sizes]  # a pattern's first pipe has no step-up into it and no obstacle
    ups = share(round(g.steps * total), slots)
    rings = share(round(g.rings * total), slots)
    collars = share(round(g.collars * total), slots)
    return [make_pattern(rng, g, *args) for args in zip(sizes, ups, rings, collars)]


def describe(name, patterns):
    pipes = [p for pattern in patterns for p in pattern["pipes"]]
    ups = sum(b["radius"] > a["radius"] for pattern in patterns for a, b in zip(pattern["pipes"], pattern["pipes"][1:]))
    kinds = [p.get("ObstacleType", NONE) for p in pipes]
    n = len(pipes)
    print(f"{name:>20}: {len(patterns)} patterns, {n:>3} pipes, per pipe {ups / n:.2f} step-ups, "
          f"{kinds.count(IN_RING) / n:.2f} collars, {kinds.count(OUT_RING) / n:.2f} rings")


def main():
    rng = random.Random(20270107)
    patterns = [{"minLevel": 1, "maxLevel": 1, "pipes": [{"radius": r} for r in lesson]} for lesson in LESSON]
    describe("lesson 1", patterns)
    for g in ramp() + themed():
        made = make_group(rng, g)
        describe(g.name, made)
        patterns += made
    out = Path(__file__).resolve().parent.parent / "assets" / "PatternList.json"
    lines = ",\n  ".join(json.dumps(p, separators=(",", ":")) for p in patterns)
    out.write_text('{"patterns": [\n  ' + lines + "\n]}\n")
    print(f"{out}: {len(patterns)} patterns")


if __name__ == "__main__":
    main()
