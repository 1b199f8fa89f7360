#!/usr/bin/python3
"""Writes the game's pictures into Resources/Assets/: the two characters' animation strips,
the creatures, platforms, hazards, souls and checkpoints of the three worlds, a 5 x 5 tile
atlas and three parallax layers per world, the painter's empty tile, the title and screen pictures, and the three
ending slide shows with their captions.

One style throughout: flat shapes with a soft outline and a glow, drawn at twice the size
and scaled down for smooth edges; each world has its own palette. Nothing random is left
unseeded, so a second run writes the same bytes.

Needs Pillow (Debian's python3-pil, installed by tools/install-deps.sh). Run from the
repository root with the system Python: /usr/bin/python3 tools/make-game-art.py
"""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

OUT = os.path.join("Resources", "Assets")
FONT = os.path.join("Resources", "Fonts", "DejaVuSans.ttf")
SS = 2  # supersampling factor

# Palettes: (deep, mid, light, accent, glow)
THEMES = {
    "Crystal": ((14, 22, 48), (38, 70, 120), (90, 170, 210), (150, 235, 255), (210, 250, 255)),
    "Sea": ((30, 12, 52), (86, 40, 120), (170, 90, 190), (255, 140, 180), (255, 210, 235)),
    "Forest": ((12, 34, 22), (34, 86, 46), (96, 160, 70), (230, 210, 90), (250, 245, 190)),
    "Hub": ((22, 18, 36), (60, 52, 90), (130, 120, 170), (240, 200, 120), (255, 240, 200)),
}
KAVI = {"cloak": (240, 170, 60), "trim": (255, 230, 150), "hair": (250, 220, 120), "eye": (40, 30, 20)}
SOMI = {"cloak": (120, 70, 190), "trim": (200, 160, 255), "hair": (40, 24, 70), "eye": (230, 220, 255)}
SKIN = (250, 220, 190)
OUTLINE = (20, 16, 30)


def canvas(w, h, fill=(0, 0, 0, 0)):
    image = Image.new("RGBA", (w * SS, h * SS), fill)
    return image, ImageDraw.Draw(image)


def finish(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def save(image, name):
    path = os.path.join(OUT, name)
    image.save(path + ".tmp.png", optimize=True)
    os.replace(path + ".tmp.png", path)


def s(*values):
    return [v * SS for v in values]


def ellipse(d, cx, cy, rx, ry, fill, outline=OUTLINE, width=1):
    d.ellipse(s(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill, outline=outline, width=width * SS)


def poly(d, points, fill, outline=OUTLINE, width=1):
    d.polygon([(x * SS, y * SS) for x, y in points], fill=fill, outline=outline, width=width * SS)


def glow(image, color, radius):
    """A soft halo of the image's shape behind it."""
    alpha = image.split()[3].filter(ImageFilter.GaussianBlur(radius * SS))
    halo = Image.new("RGBA", image.size, color + (0,))
    halo.putalpha(alpha.point(lambda a: a * 3 // 5))
    return Image.alpha_composite(halo, image)


def strip(frames, draw_frame, w=64, h=64, halo=None):
    """A horizontal animation strip: draw_frame(d, i, ox) draws frame i at x offset ox."""
    image, d = canvas(w * frames, h)
    for i in range(frames):
        draw_frame(d, i, i * w)
    if halo:
        image = glow(image, *halo)
    return finish(image, w * frames, h)


# ---------------------------------------------------------------- characters

def figure(d, ox, look, pose, phase=0.0):
    """A cloaked figure facing right in a 64 x 64 frame. pose: idle, run, ride, resist, tele."""
    bob = math.sin(phase * math.tau) * (1.5 if pose == "idle" else 2.5 if pose == "run" else 1)
    cx, top = ox + 32, 14 + bob
    if pose == "ride":
        top += 8
    # Legs
    if pose == "run":
        swing = math.sin(phase * math.tau) * 8
        for sign in (1, -1):
            d.line(s(cx, top + 34, cx + sign * swing, top + 46), fill=OUTLINE, width=4 * SS)
    elif pose == "ride":
        d.line(s(cx - 4, top + 34, cx + 10, top + 36), fill=OUTLINE, width=4 * SS)
    else:
        for dx in (-4, 4):
            d.line(s(cx + dx, top + 34, cx + dx, top + 46), fill=OUTLINE, width=4 * SS)
    # Cloak
    flare = 3 * math.sin(phase * math.tau) if pose == "run" else 0
    poly(d, [(cx - 6, top + 14), (cx + 6, top + 14), (cx + 13 + flare, top + 36), (cx - 13 - flare, top + 36)],
         look["cloak"])
    d.line(s(cx - 12, top + 34, cx + 12, top + 34), fill=look["trim"], width=2 * SS)
    # Arms
    if pose == "resist":
        push = 4 + 3 * math.sin(phase * math.tau)
        d.line(s(cx + 2, top + 20, cx + 14 + push, top + 18), fill=look["cloak"], width=4 * SS)
        ellipse(d, cx + 16 + push, top + 18, 3, 3, SKIN)
    elif pose == "run":
        swing = math.sin(phase * math.tau + math.pi) * 7
        d.line(s(cx, top + 19, cx + swing, top + 28), fill=look["cloak"], width=4 * SS)
    # Head, hair, eye
    ellipse(d, cx, top + 6, 9, 9, SKIN)
    d.chord(s(cx - 10, top - 4, cx + 10, top + 12), 180, 360, fill=look["hair"], outline=OUTLINE, width=SS)
    poly(d, [(cx - 10, top + 4), (cx - 4, top + 2), (cx - 12, top + 16)], look["hair"], look["hair"])
    ellipse(d, cx + 4, top + 7, 1.6, 2, look["eye"], look["eye"])
    if pose == "tele":
        for r in (20, 26):
            d.ellipse(s(cx - r, top + 20 - r, cx + r, top + 20 + r), outline=look["trim"], width=2 * SS)


def characters():
    for name, look in (("Kavi", KAVI), ("Somi", SOMI)):
        halo = (look["trim"], 3)
        save(strip(4, lambda d, i, ox: figure(d, ox, look, "idle", i / 4), halo=halo), name + "Idle.png")
        save(strip(4, lambda d, i, ox: figure(d, ox, look, "ride", i / 4), halo=halo), name + "IdleHitch.png")
        save(strip(6, lambda d, i, ox: figure(d, ox, look, "run", i / 6), halo=halo), name + "Run.png")
        save(strip(4, lambda d, i, ox: figure(d, ox, look, "resist", i / 4), halo=(look["trim"], 5)), name + "Resist.png")
        save(strip(4, lambda d, i, ox: figure(d, ox, look, "tele", i / 4), halo=(look["trim"], 6)), name + "Teleport.png")


# ---------------------------------------------------------------- creatures

def bug(d, ox, body, shell, phase, wings=False, curl=0.0):
    cx, cy = ox + 32, 36
    if curl > 0:
        r = 18 - curl * 4
        ellipse(d, cx, cy + curl * 6, r, r, shell)
        for k in range(3):
            a = math.pi * (0.2 + 0.3 * k)
            d.arc(s(cx - r + 3, cy + curl * 6 - r + 3, cx + r - 3, cy + curl * 6 + r - 3), 200 + k * 40, 240 + k * 40,
                  fill=OUTLINE, width=SS)
        return
    step = math.sin(phase * math.tau) * 4
    for k, lx in enumerate((-10, 0, 10)):
        off = step if k % 2 else -step
        d.line(s(cx + lx, cy + 6, cx + lx + off, cy + 16), fill=OUTLINE, width=2 * SS)
    if wings:
        flap = 6 + 6 * abs(math.sin(phase * math.tau))
        for sign in (-1, 1):
            ellipse(d, cx + sign * 6, cy - 12 - flap / 2, 8, flap, (255, 255, 255, 140), (255, 255, 255, 200))
    d.chord(s(cx - 18, cy - 14, cx + 18, cy + 14), 180, 360, fill=shell, outline=OUTLINE, width=SS)
    d.rectangle(s(cx - 18, cy - 1, cx + 18, cy + 6), fill=body, outline=OUTLINE, width=SS)
    ellipse(d, cx + 19, cy + 1, 6, 5, body)
    ellipse(d, cx + 21, cy, 1.5, 1.5, (255, 255, 255))


def creatures():
    crystal, sea, forest = THEMES["Crystal"], THEMES["Sea"], THEMES["Forest"]
    white = (235, 235, 235)
    save(strip(4, lambda d, i, ox: bug(d, ox, crystal[1], white, i / 4, wings=True), halo=(crystal[4], 3)),
         "CaveBugFly.png")
    save(strip(4, lambda d, i, ox: bug(d, ox, crystal[1], white, i / 4), halo=(crystal[4], 3)), "CaveBugPush.png")
    save(strip(4, lambda d, i, ox: bug(d, ox, forest[1], forest[2], i / 4), halo=(forest[4], 2)),
         "VegetationPillbug.png")
    save(strip(5, lambda d, i, ox: bug(d, ox, forest[1], forest[2], 0, curl=i / 4), halo=(forest[4], 2)),
         "VegetationPillbugCurl.png")
    save(strip(4, lambda d, i, ox: bug(d, ox, crystal[0], crystal[3], i / 4), halo=(crystal[4], 3)), "CrystalCrawler.png")
    save(strip(4, lambda d, i, ox: bug(d, ox, forest[0], forest[3], i / 4), halo=(forest[4], 3)), "ForestBeetle.png")

    def mole(d, i, ox):
        cx, cy = ox + 32, 38 + math.sin(i / 4 * math.tau) * 2
        ellipse(d, cx, cy, 20, 14, (90, 80, 110))
        poly(d, [(cx + 16, cy - 6), (cx + 30, cy), (cx + 16, cy + 6)], (240, 170, 190))
        for k in (-10, 0, 10):
            poly(d, [(cx + k - 3, cy - 12), (cx + k, cy - 22), (cx + k + 3, cy - 12)], crystal[3])
        ellipse(d, cx + 10, cy - 4, 1.5, 1.5, (255, 255, 255))
    save(strip(4, mole, halo=(crystal[4], 3)), "CrystalMole.png")

    def hole(d, i, ox):
        open_ = i / 5
        ellipse(d, ox + 32, 48, 26, 8, (30, 24, 40))
        for k in range(6):
            a = k / 6 * math.tau
            r = 8 + open_ * 18
            x, y = ox + 32 + math.cos(a) * r, 40 - abs(math.sin(a)) * r * 0.8
            ellipse(d, x, y, 3 + open_ * 2, 3 + open_ * 2, (120, 110, 140))
    save(strip(6, hole), "CaveMole.png")  # six frames, as the mole's hole prefab plays them

    def clam(d, i, ox):
        gap = [0, 6, 14, 6, 0][i]
        cx, cy = ox + 32, 40
        d.chord(s(cx - 24, cy - 10, cx + 24, cy + 18), 0, 180, fill=sea[3], outline=OUTLINE, width=SS)
        d.chord(s(cx - 24, cy - 18 - gap, cx + 24, cy + 10 - gap), 180, 360, fill=sea[2], outline=OUTLINE, width=SS)
        if gap:
            ellipse(d, cx, cy - gap / 2, 5, 5, (255, 255, 255), sea[4])
    save(strip(5, clam, halo=(sea[4], 3)), "CoralClam.png")

    def bubble(tint):
        def draw(d, i, ox):
            r = 24 + math.sin(i / 4 * math.tau) * 2
            ellipse(d, ox + 32, 32, r, r, tint + (110,), (255, 255, 255, 220), 2)
            ellipse(d, ox + 24, 24, 5, 4, (255, 255, 255, 200), (255, 255, 255, 0))
        return draw
    save(strip(4, bubble((150, 220, 255)), halo=((220, 240, 255), 4)), "BubbleTransporter.png")
    save(strip(4, bubble((255, 255, 255)), halo=((255, 255, 255), 4)), "ElementBubble.png")

    def jelly(d, i, ox):
        cx, cy = ox + 32, 26 + math.sin(i / 4 * math.tau) * 3
        d.chord(s(cx - 18, cy - 16, cx + 18, cy + 16), 180, 360, fill=sea[3] + (220,), outline=OUTLINE, width=SS)
        for k in (-12, -4, 4, 12):
            wave = math.sin(i / 4 * math.tau + k) * 3
            d.line(s(cx + k, cy, cx + k + wave, cy + 20), fill=sea[4], width=2 * SS)
    save(strip(4, jelly, halo=(sea[4], 4)), "SeaJelly.png")

    def wisp(d, i, ox):
        cx, cy = ox + 32, 32
        for k in range(3):
            a = i / 4 * math.tau + k * math.tau / 3
            ellipse(d, cx + math.cos(a) * 12, cy + math.sin(a) * 12, 5, 5, (90, 40, 140, 200), (0, 0, 0, 0))
        ellipse(d, cx, cy, 12, 12, (40, 20, 70), (160, 110, 230), 2)
        ellipse(d, cx + 4, cy - 2, 2, 3, (255, 90, 120), (255, 90, 120))
    save(strip(4, wisp, halo=((160, 110, 230), 5)), "ShadowWisp.png")

    def flower(closing):
        def draw(d, i, ox):
            cx, cy = ox + 32, 34
            d.line(s(cx, cy, cx, 60), fill=crystal[1], width=3 * SS)
            openness = (1 - i / 4) if closing else 1
            for k in range(6):
                a = k / 6 * math.tau + (0 if closing else i / 4 * 0.3)
                r = 6 + 12 * openness
                ellipse(d, cx + math.cos(a) * r, cy + math.sin(a) * r * 0.8, 6, 6, crystal[3])
            ellipse(d, cx, cy, 6, 6, KAVI["trim"])
        return draw
    save(strip(4, flower(False), halo=(crystal[4], 4)), "CrystalFlower.png")
    save(strip(5, flower(True), halo=(crystal[4], 3)), "CrystalFlowerClose.png")


# ---------------------------------------------------------------- scenery pieces

def platforms():
    def slab(top, side, glow_color, name, w=128, h=32):
        image, d = canvas(w, h)
        d.rounded_rectangle(s(1, 1, w - 1, h - 1), radius=6 * SS, fill=side, outline=OUTLINE, width=SS)
        d.rounded_rectangle(s(1, 1, w - 1, 10), radius=4 * SS, fill=top)
        for x in range(12, w - 8, 22):
            d.line(s(x, 14, x + 6, h - 6), fill=OUTLINE + (90,), width=SS)
        save(finish(glow(image, glow_color, 2), w, h), name)
    slab((255, 245, 180), (235, 200, 90), (255, 250, 200), "PlatformLight.png")
    slab((200, 170, 255), (110, 70, 190), (190, 150, 255), "PlatformDark.png")
    slab((230, 230, 240), (150, 150, 170), (255, 255, 255), "PlatformMoving.png")
    for theme, colors in THEMES.items():
        slab(colors[3], colors[1], colors[4], "Platform" + theme + ".png")

    def change(d, i, ox):
        # Plays forwards when the platform turns dark, backwards when it turns light.
        k = i / 4
        mix = tuple(int(a + (b - a) * k) for a, b in zip((255, 240, 150), (160, 110, 240)))
        ellipse(d, ox + 32, 32, 8 + k * 14, 8 + k * 14, mix + (160,), mix, 2)
    save(strip(5, change, halo=((255, 255, 255), 3)), "PlatformChange.png")

    crystal, sea, forest = THEMES["Crystal"], THEMES["Sea"], THEMES["Forest"]

    def spikes(name, color, tip, w=128, h=48):
        image, d = canvas(w, h)
        for x in range(0, w, 16):
            poly(d, [(x, h), (x + 8, 6), (x + 16, h)], color)
            poly(d, [(x + 5, 20), (x + 8, 6), (x + 11, 20)], tip, tip)
        save(finish(glow(image, tip, 2), w, h), name)
    spikes("HazardCrystal.png", crystal[2], crystal[4])
    spikes("HazardForest.png", forest[1], (200, 60, 60))

    image, d = canvas(128, 48)
    for x in range(0, 128, 32):
        ellipse(d, x + 16, 32, 12, 12, sea[1])
        for k in range(10):
            a = k / 10 * math.tau
            d.line(s(x + 16, 32, x + 16 + math.cos(a) * 18, 32 + math.sin(a) * 18), fill=sea[3], width=2 * SS)
    save(finish(glow(image, sea[4], 2), 128, 48), "HazardSea.png")

    def breakable(image_name, wood, dark):
        image, d = canvas(64, 128)
        d.rounded_rectangle(s(8, 2, 56, 126), radius=6 * SS, fill=wood, outline=OUTLINE, width=SS)
        for y in range(14, 120, 18):
            d.arc(s(14, y, 50, y + 14), 200, 340, fill=dark, width=2 * SS)
        poly(d, [(52, 40), (62, 30), (56, 50)], forest[2])
        save(finish(image, 64, 128), image_name)
    breakable("VegetationBreakable.png", (150, 100, 60), (90, 60, 30))


def pickups():
    def soul(d, i, ox):
        cx, cy = ox + 32, 32 + math.sin(i / 6 * math.tau) * 3
        flame = 6 * math.sin(i / 6 * math.tau)
        poly(d, [(cx - 12, cy + 6), (cx + flame / 2, cy - 22 - flame), (cx + 12, cy + 6)], (200, 245, 255), (255, 255, 255))
        ellipse(d, cx, cy + 6, 12, 12, (160, 230, 255), (255, 255, 255))
        ellipse(d, cx - 4, cy + 4, 2, 3, OUTLINE, OUTLINE)
        ellipse(d, cx + 4, cy + 4, 2, 3, OUTLINE, OUTLINE)
    save(strip(6, soul, halo=((160, 230, 255), 6)), "Soul.png")

    def lantern(d, i, ox):
        cx = ox + 32
        d.line(s(cx, 4, cx, 62), fill=(70, 60, 80), width=3 * SS)
        flicker = 1 + 0.15 * math.sin(i / 4 * math.tau)
        ellipse(d, cx, 20, 10 * flicker, 12 * flicker, (255, 220, 130), (255, 250, 220))
        d.rectangle(s(cx - 8, 6, cx + 8, 9), fill=(70, 60, 80))
    save(strip(4, lantern, halo=((255, 220, 130), 6)), "Checkpoint.png")

    image, d = canvas(32, 32)
    poly(d, [(16, 2), (30, 16), (16, 30), (2, 16)], (160, 230, 255), (255, 255, 255))
    save(finish(glow(image, (160, 230, 255), 3), 32, 32), "TeleCharge.png")
    image, d = canvas(64, 16)
    d.rounded_rectangle(s(1, 1, 63, 15), radius=6 * SS, fill=(160, 230, 255), outline=(255, 255, 255), width=SS)
    save(finish(image, 64, 16), "ProgressBar.png")
    image, d = canvas(128, 24)
    d.rounded_rectangle(s(1, 1, 127, 23), radius=8 * SS, fill=(20, 16, 30, 160), outline=(230, 230, 255), width=SS)
    save(finish(image, 128, 24), "ProgressFrame.png")
    image, d = canvas(32, 32)
    poly(d, [(16, 2), (20, 12), (30, 12), (22, 19), (25, 30), (16, 23), (7, 30), (10, 19), (2, 12), (12, 12)],
         (255, 220, 120), (255, 250, 220))
    save(finish(glow(image, (255, 220, 120), 3), 32, 32), "ProgressMark.png")
    image, d = canvas(64, 64)
    ellipse(d, 32, 32, 28, 28, (255, 255, 255, 0), (255, 240, 200), 3)
    for k in range(8):
        a = k / 8 * math.tau
        ellipse(d, 32 + math.cos(a) * 20, 32 + math.sin(a) * 20, 3, 3, (255, 240, 200))
    save(finish(glow(image, (255, 220, 120), 4), 64, 64), "SoulSlot.png")


def emoji():
    faces = {
        "EmojiHappy": lambda d: d.arc(s(20, 22, 44, 46), 20, 160, fill=OUTLINE, width=3 * SS),
        "EmojiSurprise": lambda d: ellipse(d, 32, 40, 5, 7, OUTLINE, OUTLINE),
        "EmojiSad": lambda d: d.arc(s(20, 38, 44, 58), 200, 340, fill=OUTLINE, width=3 * SS),
    }
    for name, mouth in faces.items():
        image, d = canvas(64, 64)
        ellipse(d, 32, 32, 28, 28, (255, 225, 110), OUTLINE, 2)
        ellipse(d, 23, 25, 3, 4, OUTLINE, OUTLINE)
        ellipse(d, 41, 25, 3, 4, OUTLINE, OUTLINE)
        mouth(d)
        save(finish(image, 64, 64), name + ".png")
    font = ImageFont.truetype(FONT, 44 * SS)
    for name, mark, color in (("EmojiQuestion", "?", (160, 230, 255)), ("EmojiIdea", "!", (255, 225, 110))):
        image, d = canvas(64, 64)
        ellipse(d, 32, 32, 28, 28, color, OUTLINE, 2)
        d.text((32 * SS, 33 * SS), mark, font=font, fill=OUTLINE, anchor="mm")
        save(finish(image, 64, 64), name + ".png")
    image, d = canvas(64, 64)
    d.polygon(s(32, 56, 6, 28, 14, 10, 32, 20, 50, 10, 58, 28), fill=(255, 110, 150), outline=OUTLINE, width=2 * SS)
    save(finish(image, 64, 64), "EmojiHeart.png")


# ---------------------------------------------------------------- tiles and backgrounds

def blank_tile():
    """The tile-set painter's empty grid cell: a dark square with a light frame."""
    image, d = canvas(32, 32)
    d.rectangle(s(0, 0, 32, 32), fill=(40, 40, 48, 255))
    d.rectangle(s(1, 1, 31, 31), outline=(150, 150, 160, 255), width=SS)
    save(finish(image, 32, 32), "tile.png")


def tiles():
    """A 5 x 5 atlas of 32-pixel tiles per world: row 0 surface tops, 1 fill, 2 undersides,
    3 single blocks and corners, 4 decorations."""
    for theme in ("Crystal", "Sea", "Forest"):
        deep, mid, light, accent, glow_color = THEMES[theme]
        rng = random.Random(theme)
        image, d = canvas(160, 160)
        for row in range(5):
            for col in range(5):
                x, y = col * 32, row * 32
                if row < 4:
                    d.rectangle(s(x, y, x + 32, y + 32), fill=mid if row != 1 else deep)
                    for _ in range(4):
                        px, py = x + rng.randint(4, 26), y + rng.randint(8, 26)
                        ellipse(d, px, py, 2, 2, light if row != 1 else mid, None)
                if row == 0 or (row == 3 and col < 3):
                    d.rectangle(s(x, y, x + 32, y + 7), fill=accent)
                    d.line(s(x, y + 7, x + 32, y + 7), fill=OUTLINE, width=SS)
                if row == 2 or (row == 3 and col < 3):
                    d.rectangle(s(x, y + 27, x + 32, y + 32), fill=deep)
                if (row in (0, 1, 2) and col == 0) or (row == 3 and col in (0, 2)):
                    d.line(s(x + 1, y, x + 1, y + 32), fill=OUTLINE, width=2 * SS)
                if (row in (0, 1, 2) and col == 4) or (row == 3 and col in (1, 2)):
                    d.line(s(x + 31, y, x + 31, y + 32), fill=OUTLINE, width=2 * SS)
                if row == 4:
                    if theme == "Crystal":
                        poly(d, [(x + 8, y + 32), (x + 16, y + 4 + col * 2), (x + 24, y + 32)], accent)
                    elif theme == "Sea":
                        for k in range(3):
                            d.arc(s(x + 4 + k * 8, y + 6 + col, x + 12 + k * 8, y + 32), 90, 270, fill=accent, width=2 * SS)
                    else:
                        for k in range(3):
                            poly(d, [(x + 6 + k * 9, y + 32), (x + 10 + k * 9, y + 10 + col * 2), (x + 14 + k * 9, y + 32)],
                                 light)
        atlas = finish(image, 160, 160)
        save(atlas, "Tiles" + theme + ".png")
        # A ground block built from the atlas: surface row over fill rows.
        block = Image.new("RGBA", (160, 64))
        for col in range(5):
            block.alpha_composite(atlas.crop((col * 32, 0, col * 32 + 32, 32)), (col * 32, 0))
            block.alpha_composite(atlas.crop((col * 32, 32, col * 32 + 32, 64)), (col * 32, 32))
        save(block, "Ground" + theme + ".png")
        # A wall block: the atlas's side tiles down a column, capped by a surface tile.
        wall = Image.new("RGBA", (64, 256))
        for row in range(8):
            source = (0, 0) if row == 0 else (0, 32)
            wall.alpha_composite(atlas.crop((source[0], source[1], source[0] + 32, source[1] + 32)), (0, row * 32))
            source = (128, 0) if row == 0 else (128, 32)
            wall.alpha_composite(atlas.crop((source[0], source[1], source[0] + 32, source[1] + 32)), (32, row * 32))
        save(wall, "Wall" + theme + ".png")


def background_layers():
    """Three parallax layers per world: a far gradient with light, a middle silhouette band
    and a near band of shapes with transparency."""
    w, h = 480, 270
    for theme, (deep, mid, light, accent, glow_color) in THEMES.items():
        rng = random.Random(theme + "bg")
        image, d = canvas(w, h)
        for y in range(h):
            k = y / h
            color = tuple(int(deep[c] * k + mid[c] * (1 - k) * 0.7 + deep[c] * (1 - k) * 0.3) for c in range(3))
            d.rectangle(s(0, y, w, y + 1), fill=color)
        # The stars and the glow are laid over the sky rather than drawn into it, which would
        # replace its alpha with theirs; and the far layer is opaque to its very edges, so
        # nothing behind it shows through and the renderer may leave out what it hides.
        stars, star_draw = canvas(w, h)
        for _ in range(40):
            x, y, r = rng.randint(0, w), rng.randint(0, h), rng.uniform(0.6, 1.8)
            ellipse(star_draw, x, y, r, r, glow_color + (160,), None)
        ellipse(star_draw, w * 0.72, h * 0.28, 34, 34, glow_color + (90,), None)
        image.alpha_composite(stars)
        far = finish(image.filter(ImageFilter.GaussianBlur(SS)), w, h)
        far.putalpha(255)
        save(far, theme + "Back.png")

        image, d = canvas(w, h)
        points = [(0, h)]
        for x in range(0, w + 30, 30):
            points.append((x, h * 0.45 + rng.randint(-30, 30)))
        points.append((w, h))
        poly(d, points, mid + (255,), None)
        save(finish(image.filter(ImageFilter.GaussianBlur(SS)), w, h), theme + "Mid.png")

        image, d = canvas(w, h)
        for _ in range(9):
            x = rng.randint(0, w)
            height = rng.randint(60, 160)
            if theme == "Crystal":
                poly(d, [(x - 14, h), (x, h - height), (x + 14, h)], light + (200,), None)
            elif theme == "Sea":
                d.line(s(x, h, x + rng.randint(-20, 20), h - height), fill=accent + (200,), width=6 * SS)
            elif theme == "Forest":
                poly(d, [(x - 30, h - height * 0.4), (x, h - height), (x + 30, h - height * 0.4)], light + (220,), None)
                d.rectangle(s(x - 4, h - height * 0.4, x + 4, h), fill=deep)
            else:
                d.rectangle(s(x - 10, h - height, x + 10, h), fill=light + (180,))
                ellipse(d, x, h - height, 14, 6, accent, None)
        d.rectangle(s(0, h - 12, w, h), fill=deep)
        save(finish(image, w, h), theme + "Front.png")


# ---------------------------------------------------------------- pictures with words

def text_image(name, lines, w, h, color=(255, 240, 200), size=40, backdrop=None):
    image, d = canvas(w, h, backdrop or (0, 0, 0, 0))
    font = ImageFont.truetype(FONT, size * SS)
    step = h / (len(lines) + 1)
    for i, line in enumerate(lines):
        d.text((w / 2 * SS, step * (i + 1) * SS), line, font=font, fill=color, anchor="mm",
               stroke_width=2 * SS, stroke_fill=OUTLINE)
    save(finish(glow(image, color, 3), w, h), name)


def button(name, word):
    image, d = canvas(256, 72)
    d.rounded_rectangle(s(4, 4, 252, 68), radius=18 * SS, fill=(40, 32, 66, 235), outline=(255, 220, 140), width=3 * SS)
    font = ImageFont.truetype(FONT, 30 * SS)
    d.text((128 * SS, 37 * SS), word, font=font, fill=(255, 240, 200), anchor="mm")
    save(finish(glow(image, (255, 220, 140), 3), 256, 72), name)


def words():
    text_image("TitleLogo.png", ["VANTOR"], 640, 160, size=96)
    text_image("TitleSubtitle.png", ["two halves of one soul"], 640, 64, color=(200, 180, 255), size=30)
    button("TitleStart.png", "New Game")
    button("TitleContinue.png", "Continue")
    button("TitleYes.png", "Yes")
    button("TitleNo.png", "No")
    # The lower third is left for the Yes and No buttons the title puts over it.
    text_image("TitleAskNewGame.png", ["Start a new game?", "The saved game will be replaced.", ""], 640, 260,
               size=34, backdrop=(24, 18, 44, 252))
    button("TitleControls.png", "Controls")
    button("TitleOptions.png", "Options")
    button("TitleCredits.png", "Credits")
    button("TitleQuit.png", "Quit")
    button("ScreenContinue.png", "Back to the menu")
    text_image("Credits.png", ["Vantor", "", "Made by the Vantor team", "Pictures, sounds and levels:",
                               "generated by our own tools", "", "Thank you for playing!"],
               640, 420, size=28, backdrop=(20, 16, 30, 230))
    text_image("ObjectiveText.png", ["Gather the souls of the three worlds"], 640, 56, size=26)
    text_image("EndingEventKavi.png", ["Kavi"], 256, 80, color=KAVI["trim"], size=54)
    text_image("EndingEventSomi.png", ["Somi"], 256, 80, color=SOMI["trim"], size=54)
    text_image("KaviTitle.png", ["Kavi, the light"], 320, 64, color=KAVI["trim"], size=34)
    text_image("SomiTitle.png", ["Somi, the shadow"], 320, 64, color=SOMI["trim"], size=34)
    text_image("SacrificeText.png", ["Only one of us can stay."], 480, 64, color=(255, 200, 200), size=30)
    text_image("KeyA.png", ["A: Kavi stays"], 256, 56, color=KAVI["trim"], size=26)
    text_image("KeyD.png", ["D: Somi stays"], 256, 56, color=SOMI["trim"], size=26)
    for theme, label in (("Crystal", "Crystal Caverns"), ("Sea", "Amethyst Seas"), ("Forest", "Verdant Forest")):
        text_image("Sign" + theme + ".png", [label], 320, 56, color=THEMES[theme][4], size=28)
    tutorial = {"TutorialMove": "A / D to run", "TutorialJump": "Space to jump",
                "TutorialTeleport": "Left mouse: teleport", "TutorialSwitch": "Right mouse: switch worlds",
                "TutorialRide": "Aim at a creature and click to ride"}
    for name, line in tutorial.items():
        text_image(name + ".png", [line], 400, 56, size=24)

    # Doors of the sanctum.
    for name, (w, h) in (("DoorVertical.png", (64, 256)), ("DoorHorizontal.png", (256, 64))):
        image, d = canvas(w, h)
        d.rectangle(s(0, 0, w, h), fill=THEMES["Hub"][1], outline=OUTLINE, width=2 * SS)
        for k in range(1, 4):
            if w < h:
                d.line(s(8, h * k / 4, w - 8, h * k / 4), fill=THEMES["Hub"][3], width=2 * SS)
            else:
                d.line(s(w * k / 4, 8, w * k / 4, h - 8), fill=THEMES["Hub"][3], width=2 * SS)
        save(finish(image, w, h), name)
    image, d = canvas(96, 128)
    d.rounded_rectangle(s(4, 4, 92, 124), radius=40 * SS, fill=(255, 240, 200, 90), outline=(255, 240, 200), width=3 * SS)
    save(finish(glow(image, (255, 240, 200), 6), 96, 128), "Portal.png")


# ---------------------------------------------------------------- slides

SLIDE_W, SLIDE_H = 320, 180


def slide(name, mood, people, props, caption):
    """mood: a theme key; people: (who, x, pose) with x in 0..1; props: words from the
    little set below; caption: one line under the picture."""
    deep, mid, light, accent, glow_color = THEMES[mood]
    image, d = canvas(SLIDE_W, SLIDE_H)
    for y in range(SLIDE_H):
        k = y / SLIDE_H
        d.rectangle(s(0, y, SLIDE_W, y + 1), fill=tuple(int(mid[c] * (1 - k) + deep[c] * k) for c in range(3)))
    rng = random.Random(name)
    for _ in range(18):
        ellipse(d, rng.randint(0, SLIDE_W), rng.randint(0, 100), 0.8, 0.8, glow_color, None)
    d.rectangle(s(0, 128, SLIDE_W, 150), fill=deep)
    for prop in props:
        if prop == "souls":
            for k in range(7):
                ellipse(d, 30 + k * 42 + rng.randint(-6, 6), 40 + rng.randint(0, 40), 5, 5, (180, 240, 255), (255, 255, 255))
        elif prop == "rift":
            poly(d, [(150, 0), (172, 40), (156, 80), (178, 128), (160, 128), (140, 80), (158, 40)], (10, 6, 18), light)
        elif prop == "sun":
            ellipse(d, 250, 40, 22, 22, (255, 230, 140), None)
        elif prop == "moon":
            ellipse(d, 70, 38, 18, 18, (220, 210, 255), None)
            ellipse(d, 78, 32, 16, 16, mid, None)
        elif prop == "door":
            d.rounded_rectangle(s(136, 56, 184, 128), radius=20 * SS, fill=(255, 240, 200, 200), outline=OUTLINE, width=SS)
        elif prop == "crystals":
            for k in range(6):
                x = 20 + k * 55
                poly(d, [(x - 8, 128), (x, 92 - (k % 3) * 10), (x + 8, 128)], THEMES["Crystal"][3])
        elif prop == "waves":
            for k in range(8):
                d.arc(s(k * 42, 110, k * 42 + 42, 140), 180, 360, fill=THEMES["Sea"][3], width=2 * SS)
        elif prop == "trees":
            for k in range(5):
                x = 30 + k * 65
                poly(d, [(x - 22, 110), (x, 60), (x + 22, 110)], THEMES["Forest"][2])
                d.rectangle(s(x - 3, 110, x + 3, 128), fill=(80, 50, 30))
        elif prop == "light":
            ellipse(d, 160, 90, 70, 50, (255, 250, 220, 90), None)
    figures, fd = canvas(SLIDE_W, SLIDE_H)
    for who, x, pose in people:
        look = KAVI if who == "Kavi" else SOMI
        ghost = pose.endswith("fade")
        layer, ld = canvas(64, 64)
        figure(ld, 0, look, pose.replace("fade", "") or "idle", 0.2)
        layer = layer.resize((48 * SS, 48 * SS), Image.LANCZOS)
        if who == "Somi" or pose.startswith("left"):
            layer = layer.transpose(Image.FLIP_LEFT_RIGHT) if x > 0.5 else layer
        if ghost:
            layer.putalpha(layer.split()[3].point(lambda a: a // 3))
        figures.alpha_composite(layer, (int((x * SLIDE_W - 24) * SS), int(84 * SS)))
    image = Image.alpha_composite(image, glow(figures, (255, 255, 255), 2))
    d = ImageDraw.Draw(image)
    d.rectangle(s(0, 150, SLIDE_W, SLIDE_H), fill=(12, 10, 20))
    font = ImageFont.truetype(FONT, 11 * SS)
    d.text((SLIDE_W / 2 * SS, 165 * SS), caption, font=font, fill=(255, 245, 225), anchor="mm")
    save(finish(image, SLIDE_W, SLIDE_H), name)


# The three stories. Each entry: mood, people, props, caption.
TRUE_STORY = [
    ("Hub", [("Kavi", 0.4, "idle"), ("Somi", 0.6, "idle")], ["light"], "Once, Kavi and Somi were one soul."),
    ("Hub", [("Kavi", 0.3, "idle"), ("Somi", 0.7, "idle")], ["rift"], "A rift tore them into light and shadow."),
    ("Crystal", [("Kavi", 0.3, "run")], ["crystals", "souls"], "The lost souls fell into the Crystal Caverns,"),
    ("Sea", [("Somi", 0.7, "ride")], ["waves", "souls"], "sank into the Amethyst Seas,"),
    ("Forest", [("Kavi", 0.5, "run")], ["trees", "souls"], "and scattered through the Verdant Forest."),
    ("Hub", [("Kavi", 0.35, "idle"), ("Somi", 0.65, "idle")], ["souls"], "You gathered every one of them."),
    ("Crystal", [("Kavi", 0.5, "idle")], ["crystals", "light"], "The caverns sang again."),
    ("Sea", [("Somi", 0.5, "idle")], ["waves", "light"], "The seas grew calm and clear."),
    ("Forest", [("Kavi", 0.4, "idle"), ("Somi", 0.6, "idle")], ["trees", "light"], "The forest bloomed in both worlds."),
    ("Hub", [("Kavi", 0.3, "idle"), ("Somi", 0.7, "idle")], ["door"], "The sanctum's doors opened wide."),
    ("Hub", [("Kavi", 0.4, "resist"), ("Somi", 0.6, "resist")], ["rift"], "The rift pulled at them one last time."),
    ("Hub", [("Kavi", 0.45, "resist"), ("Somi", 0.55, "resist")], ["souls", "rift"], "But the gathered souls held them fast."),
    ("Hub", [("Kavi", 0.45, "idle"), ("Somi", 0.55, "idle")], ["light"], "Light and shadow met in the middle."),
    ("Hub", [("Kavi", 0.5, "tele")], ["light"], "And became one soul again."),
    ("Crystal", [], ["crystals", "sun"], "Morning came to the caverns,"),
    ("Sea", [], ["waves", "moon"], "night came gently to the seas,"),
    ("Forest", [], ["trees", "sun", "moon"], "and the forest knew both at once."),
    ("Hub", [("Kavi", 0.3, "run"), ("Somi", 0.7, "run")], ["sun"], "Kavi still runs where it is bright."),
    ("Hub", [("Somi", 0.5, "idle")], ["moon"], "Somi still walks where it is dark."),
    ("Hub", [("Kavi", 0.45, "idle"), ("Somi", 0.55, "idle")], ["sun", "moon"], "But now they are never apart."),
    ("Hub", [], ["light", "souls"], "The end. Thank you for playing."),
]

KAVI_STORY = [
    ("Hub", [("Kavi", 0.3, "idle"), ("Somi", 0.7, "idle")], ["rift"], "Not every soul was found."),
    ("Hub", [("Kavi", 0.35, "resist"), ("Somi", 0.65, "resist")], ["rift"], "The rift could hold only one of them."),
    ("Hub", [("Somi", 0.6, "idle")], ["rift"], "Somi smiled, and stepped back into the dark."),
    ("Hub", [("Kavi", 0.4, "idle"), ("Somi", 0.6, "idlefade")], ["rift"], "\"Stay in the light, Kavi.\""),
    ("Hub", [("Kavi", 0.5, "idle")], ["light"], "Kavi stayed."),
    ("Crystal", [("Kavi", 0.4, "run")], ["crystals", "sun"], "Kavi walked the bright caverns alone,"),
    ("Sea", [("Kavi", 0.5, "ride")], ["waves", "sun"], "crossed the shining seas,"),
    ("Forest", [("Kavi", 0.5, "run")], ["trees", "sun"], "and rested in the sunny forest."),
    ("Hub", [("Kavi", 0.5, "idle")], ["sun"], "Everything was bright."),
    ("Hub", [("Kavi", 0.5, "idle")], ["sun"], "But no shadow followed Kavi any more."),
    ("Forest", [("Kavi", 0.5, "idle")], ["trees", "moon"], "At dusk, Kavi looked for Somi's shape."),
    ("Crystal", [("Kavi", 0.5, "idle"), ("Somi", 0.6, "idlefade")], ["crystals", "moon"], "Sometimes, a faint shadow answered."),
    ("Hub", [("Kavi", 0.5, "idle")], ["souls"], "Some souls are still out there."),
    ("Hub", [("Kavi", 0.5, "run")], ["souls"], "Maybe,"),
    ("Hub", [("Kavi", 0.5, "run")], ["souls", "door"], "one day,"),
    ("Hub", [("Kavi", 0.4, "idle"), ("Somi", 0.6, "idlefade")], ["light"], "Kavi will find them all."),
]

SOMI_STORY = [
    ("Hub", [("Kavi", 0.3, "idle"), ("Somi", 0.7, "idle")], ["rift"], "Not every soul was found."),
    ("Hub", [("Kavi", 0.35, "resist"), ("Somi", 0.65, "resist")], ["rift"], "The rift could hold only one of them."),
    ("Hub", [("Kavi", 0.4, "idle")], ["rift"], "Kavi laughed, and let the light carry it away."),
    ("Hub", [("Kavi", 0.4, "idlefade"), ("Somi", 0.6, "idle")], ["rift"], "\"Keep the dark safe, Somi.\""),
    ("Hub", [("Somi", 0.5, "idle")], ["moon"], "Somi stayed."),
    ("Crystal", [("Somi", 0.5, "run")], ["crystals", "moon"], "Somi walked the quiet caverns alone,"),
    ("Sea", [("Somi", 0.5, "ride")], ["waves", "moon"], "drifted over the dark seas,"),
    ("Forest", [("Somi", 0.5, "run")], ["trees", "moon"], "and listened to the forest sleep."),
    ("Hub", [("Somi", 0.5, "idle")], ["moon"], "Everything was calm."),
    ("Hub", [("Somi", 0.5, "idle")], ["moon"], "But no light shone beside Somi any more."),
    ("Forest", [("Somi", 0.5, "idle")], ["trees", "sun"], "At dawn, Somi looked for Kavi's glow."),
    ("Sea", [("Somi", 0.5, "idle"), ("Kavi", 0.4, "idlefade")], ["waves", "sun"], "Sometimes, a faint glimmer answered."),
    ("Hub", [("Somi", 0.5, "idle")], ["souls"], "Some souls are still out there."),
    ("Hub", [("Somi", 0.5, "run")], ["souls"], "Maybe,"),
    ("Hub", [("Somi", 0.5, "run")], ["souls", "door"], "one day,"),
    ("Hub", [("Kavi", 0.4, "idlefade"), ("Somi", 0.6, "idle")], ["light"], "Somi will find them all."),
]


def slides():
    for prefix, story in (("True", TRUE_STORY), ("KaviS", KAVI_STORY), ("SomiS", SOMI_STORY)):
        for i, (mood, people, props, caption) in enumerate(story, start=1):
            slide("%s%d.png" % (prefix, i), mood, people, props, caption)
    slide("ScreenTrueEnding.png", "Hub", [("Kavi", 0.45, "idle"), ("Somi", 0.55, "idle")], ["sun", "moon", "light"],
          "Together again. Click to return to the menu.")
    slide("ScreenKaviEnding.png", "Hub", [("Kavi", 0.5, "idle")], ["sun"], "Kavi's ending. Click to return to the menu.")
    slide("ScreenSomiEnding.png", "Hub", [("Somi", 0.5, "idle")], ["moon"], "Somi's ending. Click to return to the menu.")
    slide("EndingBackground.png", "Hub", [], ["light"], "")
    slide("TitleScene.png", "Hub", [("Kavi", 0.3, "idle"), ("Somi", 0.7, "idle")], ["rift", "sun", "moon"], "")


def main():
    os.makedirs(OUT, exist_ok=True)
    characters()
    creatures()
    platforms()
    pickups()
    emoji()
    tiles()
    blank_tile()
    background_layers()
    words()
    slides()


if __name__ == "__main__":
    main()
