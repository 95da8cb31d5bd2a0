#!/usr/bin/env python3
"""Paints the web page's home-screen icons (a sliced fruit on the game's sky blue) as PNG files.

Usage: tools/make_web_icons.py OUT_DIR  -> OUT_DIR/icon-192.png, OUT_DIR/icon-512.png
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def colour(x, y):
    """The icon at (x, y) in 0..1, as RGB floats; the whole square is painted (maskable)."""
    # Sky-blue gradient background, as the game's top colour theme.
    top, bottom = (0.33, 0.74, 0.98), (0.16, 0.45, 0.86)
    c = [top[i] + (bottom[i] - top[i]) * y for i in range(3)]
    dx, dy = x - 0.5, y - 0.53
    r = math.hypot(dx, dy)
    # A half of a watermelon, cut flat across the top: rind, pale band, flesh, seeds.
    if dy > -0.02 and r < 0.36:
        if r > 0.31:
            return (0.18, 0.62, 0.24)
        if r > 0.28:
            return (0.93, 0.97, 0.85)
        for sx, sy in ((-0.14, 0.08), (0.0, 0.16), (0.14, 0.08), (-0.07, 0.2), (0.07, 0.2)):
            if (dx - sx) ** 2 / 0.0004 + (dy - sy) ** 2 / 0.0011 < 1.0:
                return (0.12, 0.08, 0.08)
        return (0.96, 0.26, 0.33)
    # The slicer's blade above it.
    if abs(dy + 0.16) < 0.025 and abs(dx) < 0.34:
        return (0.97, 0.97, 1.0)
    return tuple(c)


def paint(size, samples=3):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(min(255, int(a / (samples * samples) * 255 + 0.5)) for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) + chunk(
        b"IDAT", raw) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "web/icons")
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(paint(size))


if __name__ == "__main__":
    main()
