#!/usr/bin/env python3
"""Writes the levels the player tests play, into tests/data/player (they are not shipped).

PlayerAbilities.json has one piece for each ability: a floor with a step, a solid wall, a
trigger box, a soul, a creature tagged "Hitchhike" to ride, and a light and a dark platform
beyond the floor's end. PlayerCourse.json is a short course from the start to a goal: a
step to jump, a pit to teleport across with a soul above it, and a flag at the end.

Run from the repository root: python3 tools/make-player-test-levels.py
"""
import json
import os

OUT = os.path.join("tests", "data", "player")

# Component type ids and the names entity records give them.
SPRITE, RIGIDBODY, TRANSFORM, BOX, PLAYER, CAMERA, COLLIDER, SOUL = 0, 1, 2, 4, 5, 9, 13, 22
RECORD_NAMES = {SPRITE: "Sprite", RIGIDBODY: "Rigidbody", TRANSFORM: "Transform", BOX: "BoxCollider",
                PLAYER: "PlayerController", CAMERA: "Camera", COLLIDER: "Collider"}
COMPONENT_SLOTS = 26

# Layer bits: "Default" is layer 0, "Light" 1, "Dark" 2.
DEFAULT, LIGHT, DARK = 1 << 0, 1 << 1, 1 << 2
ALL_LAYERS = 0xFFFFFFFF


def entity(name, tag, position, scale, z=0, texture="Crate.png", body=None, box=None, layer=DEFAULT,
           collides=ALL_LAYERS, extra=None):
    """One entity record and its signature. body: (isStatic, gravityScale) or None."""
    parts = {
        SPRITE: "Resources/Assets/%s;1;1;1;1;" % texture,
        TRANSFORM: "%g;%g;%g;%g;0;%d" % (position[0], position[1], scale[0], scale[1], z),
    }
    if body is not None:
        static, gravity = body
        parts[RIGIDBODY] = "0;0;0;0;1;1;%d;%g;0.5;0.1;0.01;" % (1 if static else 0, gravity)
    if box is not None:
        parts[BOX] = "0;0;0;0;%s" % box
        parts[COLLIDER] = "BOX;%d;%d;" % (layer, collides)
    parts.update(extra or {})
    signature = sum(1 << kind for kind in parts)
    slots = []
    for kind in range(COMPONENT_SLOTS):
        body_text = parts.get(kind)
        slots.append("" if body_text is None or kind not in RECORD_NAMES else "%s{%s}" % (RECORD_NAMES[kind], body_text))
    return signature, "Name{%s}|Tag{%s}|%s|" % (name, tag, "|".join(slots))


def solid(name, tag, position, scale, texture="Bricks.png", layer=DEFAULT):
    return entity(name, tag, position, scale, texture=texture, body=(True, 0), box="AWAKE", layer=layer)


def character(position):
    # The light world: on layer "Light", meeting every layer but its own.
    return entity("Player", "Player", position, (100, 100), z=10, texture="KaviIdle.png", body=(False, 1),
                  box="AWAKE", layer=LIGHT, collides=ALL_LAYERS & ~LIGHT,
                  extra={PLAYER: "1;0.1;500;10;20000;", CAMERA: "0;0;0;0;1;"})


def soul(name, position):
    entry = entity(name, "Soul", position, (40, 40), texture="GemSheet.png", body=(True, 0), box="TRIGGER")
    return entry[0] | (1 << SOUL), entry[1]


def write_level(file_name, entities, start, bounds):
    level = {
        "MaxEntityCount": len(entities),
        "EntityCount": len(entities),
        "CameraMinX": bounds[0], "CameraMinY": bounds[1], "CameraMaxX": bounds[2], "CameraMaxY": bounds[3],
        "CameraZoom": 1,
        "Tileset": "",
        "StartPosX": start[0],
        "StartPosY": start[1],
    }
    for i, (signature, text) in enumerate(entities):
        level["Signature%d" % i] = signature
    for i, (signature, text) in enumerate(entities):
        level["Entity%d" % i] = text
    for i in range(len(entities)):
        level["EntityParent%d" % i] = -1
    with open(os.path.join(OUT, file_name), "w") as f:
        json.dump(level, f, indent=2)
        f.write("\n")


def abilities():
    # The character stands on the floor at the origin; its aim reaches 300 units.
    return [
        character((0, 0)),
        solid("Floor", "Ground", (0, -100), (1200, 100)),
        solid("Step", "Ground", (-450, -25), (100, 50)),
        solid("Wall", "Wall", (225, 100), (50, 400)),
        entity("Trigger", "Trigger", (-150, 0), (40, 200), texture="Panel.png", body=(True, 0), box="TRIGGER"),
        soul("Soul", (0, 200)),
        entity("Creature", "Hitchhike", (150, 150), (60, 40), texture="Crate.png", body=(True, 0), box="AWAKE"),
        solid("Light Platform", "Platform", (1000, -100), (300, 100), texture="Panel.png", layer=LIGHT),
        solid("Dark Platform", "Platform", (1400, -100), (300, 100), texture="Panel.png", layer=DARK),
    ]


def course():
    # Left to right: run, jump the step, teleport across the pit through the soul, run on to
    # the flag.
    return [
        character((-600, 0)),
        solid("Floor", "Ground", (-400, -100), (800, 100)),
        solid("Far Floor", "Ground", (550, -100), (700, 100)),
        solid("Step", "Ground", (-300, -25), (100, 50)),
        soul("Soul", (100, 0)),
        entity("Goal", "Goal", (600, 25), (40, 150), texture="Panel.png"),
    ]


def main():
    os.makedirs(OUT, exist_ok=True)
    write_level("PlayerAbilities.json", abilities(), (0, 0), (-1600, -800, 1600, 800))
    write_level("PlayerCourse.json", course(), (-600, 0), (-800, -400, 800, 400))


if __name__ == "__main__":
    main()
