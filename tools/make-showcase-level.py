#!/usr/bin/env python3
"""Writes Resources/Levels/Showcase.json: a small scene that shows what the renderer draws.

The tests and benchmarks load it by name; it is not one of the game's listed levels.

Layered backdrops and ground, overlapping crates, a character, an animated gem under a warm
light, a UI panel and a line of text. Run from the repository root:
python3 tools/make-showcase-level.py
"""
import json
import os

COMPONENT_COUNT = 26
SPRITE, TRANSFORM, ANIMATION, UI, TEXT, BACKGROUND, LIGHT = 0, 2, 8, 11, 14, 15, 20
PREFIXES = {SPRITE: "Sprite", TRANSFORM: "Transform", ANIMATION: "Animation", UI: "UI", TEXT: "Text",
            BACKGROUND: "Background", LIGHT: "LIGHT"}


def number(value):
    """The C++ stream's default form for the simple values used here."""
    return "%g" % value


def body(*values):
    return "".join(str(v) + ";" for v in values)


def transform(x, y, width, height, z, rotation=0):
    # The transform's own body has no trailing ";".
    return ";".join(number(v) for v in (x, y, width, height, rotation)) + ";" + str(z)


def sprite(path, r=1, g=1, b=1, a=1):
    return body(path, *(number(v) for v in (r, g, b, a)))


def entity(name, tag, components):
    """components: {type id: body}. Returns (signature, record)."""
    record = "Name{%s}|Tag{%s}|" % (name, tag)
    signature = 0
    for type_id in range(COMPONENT_COUNT):
        if type_id in components:
            signature |= 1 << type_id
            record += "%s{%s}" % (PREFIXES[type_id], components[type_id])
        record += "|"
    return signature, record


def scene():
    asset = "Resources/Assets/"
    entities = [
        entity("Sky", "Background", {SPRITE: sprite(asset + "Sky.png"), TRANSFORM: transform(0, 0, 2200, 1300, -20),
                                     BACKGROUND: body(0.8)}),
        entity("Hills", "Background", {SPRITE: sprite(asset + "Hills.png"), TRANSFORM: transform(0, -230, 2200, 560, -10),
                                       BACKGROUND: body(1.1)}),
    ]
    for i, x in enumerate(range(-900, 901, 300)):
        entities.append(entity("Ground %d" % i, "Ground", {SPRITE: sprite(asset + "Bricks.png"),
                                                           TRANSFORM: transform(x, -487, 300, 150, 0)}))
    entities += [
        # Overlapping crates: the higher z is drawn in front.
        entity("Crate Back", "Crate", {SPRITE: sprite(asset + "Crate.png", 0.75, 0.75, 0.75),
                                       TRANSFORM: transform(-380, -312, 120, 120, 1)}),
        entity("Crate Front", "Crate", {SPRITE: sprite(asset + "Crate.png"), TRANSFORM: transform(-300, -352, 120, 120, 2)}),
        entity("Crate Tilted", "Crate", {SPRITE: sprite(asset + "Crate.png", 1, 0.9, 0.8),
                                         TRANSFORM: transform(-560, -362, 100, 100, 1, 0.3)}),
        entity("Kavi", "Character", {SPRITE: sprite(asset + "Character.png"), TRANSFORM: transform(100, -337, 150, 150, 3)}),
        # Four frames, looping, animating in the editor too.
        entity("Gem", "Pickup", {SPRITE: sprite(asset + "GemSheet.png"), TRANSFORM: transform(450, -120, 110, 110, 2),
                                 ANIMATION: body(4, 0, number(0.15), 1, 0, 1, 1)}),
        entity("Gem Light", "Light", {TRANSFORM: transform(450, -120, 1, 1, 0),
                                      LIGHT: body(1, number(0.9), 380, number(1.5), 1, number(0.85), number(0.5), 1)}),
        entity("Title Panel", "UI", {SPRITE: sprite(asset + "Panel.png"), TRANSFORM: transform(-600, 430, 700, 140, 10),
                                     UI: body(1)}),
        entity("Title", "UI", {TRANSFORM: transform(-910, 408, 0.9, 0.9, 11),
                               TEXT: body(1, number(0.95), number(0.7), 1, "Vantor renderer showcase")}),
    ]
    return entities


def main():
    entities = scene()
    level = {
        "MaxEntityCount": len(entities),
        "EntityCount": len(entities),
        "CameraMinX": -1000,
        "CameraMinY": -600,
        "CameraMaxX": 1000,
        "CameraMaxY": 600,
        "CameraZoom": 1,
        "Tileset": "",
        "StartPosX": 0,
        "StartPosY": 0,
    }
    for i, (signature, _) in enumerate(entities):
        level["Signature%d" % i] = signature
    for i, (_, record) in enumerate(entities):
        level["Entity%d" % i] = record
    for i in range(len(entities)):
        level["EntityParent%d" % i] = -1
    path = os.path.join("Resources", "Levels", "Showcase.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        json.dump(level, f, indent=4)
        f.write("\n")
    os.replace(temporary, path)


if __name__ == "__main__":
    main()
