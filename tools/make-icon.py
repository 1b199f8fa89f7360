#!/usr/bin/python3
"""Draws the desktop icon packaging/vantor.png (256 x 256): a glowing soul over the game's
light and dark halves. Needs Pillow (python3-pil). Run from the repository root with the system Python:
/usr/bin/python3 tools/make-icon.py; the output is checked in."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

SIZE = 256
OUTPUT = os.path.join("packaging", "vantor.png")


def backdrop():
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    mask = Image.new("L", (SIZE, SIZE), 0)
    ImageDraw.Draw(mask).rounded_rectangle((8, 8, SIZE - 8, SIZE - 8), radius=48, fill=255)
    halves = Image.new("RGBA", (SIZE, SIZE))
    d = ImageDraw.Draw(halves)
    for y in range(SIZE):
        t = y / SIZE
        d.line((0, y, SIZE // 2, y), fill=(int(232 - 40 * t), int(214 - 50 * t), int(160 - 40 * t), 255))
        d.line((SIZE // 2, y, SIZE, y), fill=(int(24 + 20 * t), int(20 + 16 * t), int(52 + 30 * t), 255))
    image.paste(halves, (0, 0), mask)
    return image


def soul(image):
    glow = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((68, 68, 188, 188), fill=(140, 230, 255, 200))
    image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(22)))
    d = ImageDraw.Draw(image)
    # A drop-shaped flame: a circle with a pointed tail rising from it.
    cx, cy, r = SIZE // 2, 150, 42
    tail = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [math.radians(v) for v in range(-20, 201, 5)]]
    d.polygon(tail + [(cx - 6, 70), (cx + 14, 92)], fill=(226, 250, 255, 255), outline=(60, 120, 160, 255))
    d.ellipse((cx - 18, cy - 14, cx + 6, cy + 10), fill=(255, 255, 255, 255))


def main():
    image = backdrop()
    soul(image)
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    image.save(OUTPUT, optimize=True)
    print("wrote", OUTPUT)


if __name__ == "__main__":
    main()
