#!/usr/bin/env python3
"""Writes the player's images: the two looks of the character (Kavi in the light world,
Somi in the dark one, each standing and riding), the two aim markers and the black
overlay of level transitions.

Pure standard library; the PNG writer is shared with make-render-assets.py.
Run from the repository root: python3 tools/make-player-assets.py
"""
import importlib.util
import math
import os

_spec = importlib.util.spec_from_file_location(
    "render_assets", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-render-assets.py"))
_render = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_render)
write_png = _render.write_png
OUT = _render.OUT

SKIN = (250, 214, 176, 255)
CLEAR = (0, 0, 0, 0)


def figure(body, hair, riding):
    """A small figure facing right; riding, it sits with its legs folded forward."""
    def pixel(x, y):
        lx, ly = x - 16, y
        if lx * lx + (ly - 8) ** 2 <= 36:
            if ly <= 5 or (ly <= 8 and lx <= -3):
                return hair
            if ly == 8 and lx == 3:
                return (20, 20, 30, 255)  # the eye, on the side it faces
            return SKIN
        if ly == 8 and lx == 7:
            return SKIN  # the nose
        if abs(lx) <= 5 and 14 <= ly <= 24:
            return body
        if riding:
            if 22 <= ly <= 25 and -3 <= lx <= 9:
                return (50, 50, 80, 255)
        elif 25 <= ly <= 31 and (abs(lx - 3) <= 1 or abs(lx + 3) <= 1):
            return (50, 50, 80, 255)
        return CLEAR
    return pixel


def teleport_marker(x, y):
    """An arrow pointing right (the marker is mirrored and turned along the aim)."""
    cy = 15.5
    if abs(y - cy) <= 2 and 2 <= x <= 20:
        return (130, 230, 255, 230)
    if 20 <= x <= 29 and abs(y - cy) <= (29 - x) * 1.1:
        return (130, 230, 255, 230)
    return CLEAR


def hitchhike_marker(x, y):
    """A ring around the creature that can be ridden."""
    d = math.hypot(x - 15.5, y - 15.5)
    if 11 <= d <= 14:
        return (255, 200, 80, 230)
    return CLEAR


def black(x, y):
    return (0, 0, 0, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    kavi = ((235, 170, 60, 255), (120, 70, 30, 255))
    somi = ((110, 70, 170, 255), (30, 20, 50, 255))
    for name, (body, hair) in (("Kavi", kavi), ("Somi", somi)):
        write_png(os.path.join(OUT, name + "Idle.png"), 32, 32, figure(body, hair, False))
        write_png(os.path.join(OUT, name + "IdleHitch.png"), 32, 32, figure(body, hair, True))
    write_png(os.path.join(OUT, "Indicator.png"), 32, 32, teleport_marker)
    write_png(os.path.join(OUT, "IndicatorHitchhike.png"), 32, 32, hitchhike_marker)
    write_png(os.path.join(OUT, "Black.png"), 4, 4, black)


if __name__ == "__main__":
    main()
