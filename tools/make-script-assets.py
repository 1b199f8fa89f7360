#!/usr/bin/env python3
"""Writes the placeholder art of the scripted level objects and the prefabs the scripts make
at run time:

- the "CaveMole" prefab that the crystal mole places at both ends of its tunnel (its strip,
  CaveMole.png, is drawn with the game's art by make-game-art.py);
- KaviTeleportVFX.png / SomiTeleportVFX.png, four-frame strips of a fading silhouette, and
  the two after-image prefabs of the same names.

Pure standard library; the PNG writer is shared with make-render-assets.py.
Run from the repository root: python3 tools/make-script-assets.py
"""
import importlib.util
import json
import os

_spec = importlib.util.spec_from_file_location(
    "render_assets", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-render-assets.py"))
_render = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_render)
write_png = _render.write_png
OUT = _render.OUT
ARCHETYPES = os.path.join("Resources", "Archetypes")

CLEAR = (0, 0, 0, 0)
FRAME = 32
# Component slots of an entity record, by component id.
SPRITE, TRANSFORM, ANIMATION = 0, 2, 8
SLOT_COUNT = 26


def strip(frames, frame_pixel):
    """A horizontal strip of `frames` square frames; frame_pixel(frame, x, y)."""
    return frames * FRAME, FRAME, lambda x, y: frame_pixel(x // FRAME, x % FRAME, y)


def after_image(colour):
    """A silhouette of the character that thins out frame by frame."""
    def pixel(frame, x, y):
        lx = x - 16
        inside = lx * lx + (y - 8) ** 2 <= 36 or (abs(lx) <= 5 and 14 <= y <= 24) or \
            (25 <= y <= 31 and (abs(lx - 3) <= 1 or abs(lx + 3) <= 1))
        if not inside or (x + y + frame) % (frame + 1) != 0:
            return CLEAR
        return colour + (200 - frame * 40,)
    return pixel


def entity_record(name, tag, slots):
    parts = [""] * SLOT_COUNT
    for slot, text in slots.items():
        parts[slot] = text
    return "Name{%s}|Tag{%s}|" % (name, tag) + "|".join(parts) + "|"


def write_prefab(name, tag, texture, scale, depth, animation):
    slots = {
        SPRITE: "Sprite{Resources/Assets/%s;1;1;1;1;}" % texture,
        TRANSFORM: "Transform{0;0;%d;%d;0;%d}" % (scale, scale, depth),
        ANIMATION: "Animation{%s}" % animation,
    }
    signature = sum(1 << slot for slot in slots)
    record = {"Signature": signature, "Entity": entity_record(name, tag, slots), "Children": ""}
    path = os.path.join(ARCHETYPES, name + ".json")
    with open(path + ".tmp", "w") as f:
        json.dump(record, f, indent=4)
    os.replace(path + ".tmp", path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, colour in (("KaviTeleportVFX", (255, 200, 110)), ("SomiTeleportVFX", (170, 120, 255))):
        width, height, pixel = strip(4, after_image(colour))
        write_png(os.path.join(OUT, name + ".png"), width, height, pixel)

    # Animation{frames;finalFrame;secondsPerFrame;looping;startingFrame;notReversed;alwaysAnimate;}
    write_prefab("CaveMole", "CaveMole", "CaveMole.png", 120, 3, "6;5;0.08;0;0;1;0;")
    for name in ("KaviTeleportVFX", "SomiTeleportVFX"):
        write_prefab(name, "TeleportVFX", name + ".png", 60, 103, "4;3;0.1;1;0;1;0;")


if __name__ == "__main__":
    main()
