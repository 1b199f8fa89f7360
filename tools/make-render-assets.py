#!/usr/bin/env python3
"""Writes the small PNG images the renderer and the showcase level use.

Pure standard library (zlib + struct), so it runs anywhere without extra packages.
Run from the repository root: python3 tools/make-render-assets.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join("Resources", "Assets")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y = 0 is the top row."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        for x in range(width):
            raw.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def default_sprite(x, y):
    # Plain opaque white: the colour filter alone decides what a default sprite shows.
    return (255, 255, 255, 255)


def sky(x, y):
    # Vertical gradient, deep blue at the top to a pale horizon.
    t = y / 63.0
    return (30 + 150 * t, 50 + 150 * t, 110 + 120 * t, 255)


def hills(x, y):
    # Two rolling silhouettes on a transparent background.
    h1 = 40 + 10 * math.sin(x / 128.0 * 2 * math.pi * 2)
    h2 = 24 + 6 * math.sin(x / 128.0 * 2 * math.pi * 3 + 1.0)
    if 63 - y < h2:
        return (40, 90, 60, 255)
    if 63 - y < h1:
        return (70, 120, 90, 255)
    return (0, 0, 0, 0)


def bricks(x, y):
    row = y // 8
    shift = 8 if row % 2 else 0
    mortar = y % 8 == 7 or (x + shift) % 16 == 15
    if mortar:
        return (90, 80, 70, 255)
    shade = 20 * (((x + shift) // 16 + row) % 2)
    return (150 + shade, 85 + shade // 2, 60, 255)


def crate(x, y):
    edge = x < 3 or y < 3 or x > 28 or y > 28
    diagonal = abs(x - y) < 2 or abs(x - (31 - y)) < 2
    if edge or diagonal:
        return (110, 70, 30, 255)
    return (190, 140, 80, 255)


def gem_sheet(x, y):
    # Four frames of a gem turning: the visible width shrinks and grows again.
    frame = x // 32
    lx, ly = x % 32 - 15.5, y - 15.5
    width = [12, 8, 3, 8][frame]
    if abs(lx) / max(width, 1) + abs(ly) / 13.0 <= 1.0:
        light = 1.0 - 0.4 * (lx / max(width, 1))
        return (60 * light, 200 * light, 255 * light, 255)
    return (0, 0, 0, 0)


def panel(x, y):
    border = x < 2 or y < 2 or x > 61 or y > 29
    if border:
        return (240, 220, 150, 255)
    return (20, 20, 40, 200)


def character(x, y):
    # A simple figure facing right (mirroring shows as the nose moving to the other side).
    lx, ly = x - 16, y
    if (lx * lx + (ly - 8) ** 2) <= 36:
        return (250, 210, 170, 255)
    if 6 <= x - 16 + 6 <= 8 and 6 <= ly <= 9:
        return (250, 210, 170, 255)
    if abs(lx) <= 5 and 14 <= ly <= 24:
        return (200, 60, 60, 255)
    if 25 <= ly <= 31 and (abs(lx - 3) <= 1 or abs(lx + 3) <= 1):
        return (50, 50, 90, 255)
    if ly == 8 and lx == 7:
        return (250, 210, 170, 255)
    return (0, 0, 0, 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "DefaultSprite.png"), 16, 16, default_sprite)
    write_png(os.path.join(OUT, "Sky.png"), 4, 64, sky)
    write_png(os.path.join(OUT, "Hills.png"), 128, 64, hills)
    write_png(os.path.join(OUT, "Bricks.png"), 32, 32, bricks)
    write_png(os.path.join(OUT, "Crate.png"), 32, 32, crate)
    write_png(os.path.join(OUT, "GemSheet.png"), 128, 32, gem_sheet)
    write_png(os.path.join(OUT, "Panel.png"), 64, 32, panel)
    write_png(os.path.join(OUT, "Character.png"), 32, 32, character)


if __name__ == "__main__":
    main()
