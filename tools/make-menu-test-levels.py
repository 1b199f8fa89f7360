#!/usr/bin/env python3
"""Writes the test levels of tests/data/menus: a play level with the character and the main
menu's buttons, a main menu with overlapping buttons for picking and hovering, and an ending
level whose trigger holds the character from the start.

Run from the repository root: python3 tools/make-menu-test-levels.py
"""
import json
import os

OUT = os.path.join("tests", "data", "menus")
COMPONENT_SLOTS = 26
SPRITE, RIGIDBODY, TRANSFORM, BOX, PLAYER, LOGIC, STATS, CAMERA, UI, COLLIDER = 0, 1, 2, 4, 5, 6, 7, 9, 11, 13
HOVER_SCRIPT, ENDING_SCRIPT = 22, 24
DEFAULT_STATS = "StatsComponent{0;0;0;0;0;;0;0;0;0;0;0;0;}"


def entity(name, tag, slots):
    body = [""] * COMPONENT_SLOTS
    for slot, text in slots.items():
        body[slot] = text
    return name, tag, slots, "Name{%s}|Tag{%s}|" % (name, tag) + "".join(s + "|" for s in body)


def floor():
    return entity("Floor", "Ground", {
        RIGIDBODY: "Rigidbody{0;0;0;0;1;1;1;1;0.5;0.1;0.01;}", TRANSFORM: "Transform{0;-100;12000;40;0;0}",
        BOX: "BoxCollider{0;0;0;0;AWAKE}", COLLIDER: "Collider{BOX;1;4294967295;}"})


def player(x):
    return entity("Player", "Player", {
        SPRITE: "Sprite{Resources/Assets/KaviIdle.png;1;1;1;1;}",
        RIGIDBODY: "Rigidbody{0;0;0;0;1;1;0;1;0.5;0.1;0.01;}", TRANSFORM: "Transform{%g;0;50;80;0;5}" % x,
        BOX: "BoxCollider{0;0;0;0;AWAKE}", PLAYER: "PlayerController{1;0.1;5000;10;15000;}",
        CAMERA: "Camera{0;0;0;0;1;}", COLLIDER: "Collider{BOX;1;4294967295;}"})


def button(name, texture, x, y, z, shown=True, hover=False, width=480, height=120):
    slots = {SPRITE: "Sprite{Resources/Assets/%s;1;1;1;1;}" % texture,
             TRANSFORM: "Transform{%g;%g;%g;%g;0;%d}" % (x, y, width, height, z), UI: "UI{%d;}" % (1 if shown else 0)}
    if hover:
        slots[LOGIC] = "LogicComponent{%d;0;1;0}" % HOVER_SCRIPT
        slots[STATS] = DEFAULT_STATS
    return entity(name, "UI", slots)


def prop(name, x, y, alpha=1):
    return entity(name, "Prop", {SPRITE: "Sprite{Resources/Assets/Panel.png;1;1;1;%g;}" % alpha,
                                 TRANSFORM: "Transform{%g;%g;100;100;0;4}" % (x, y)})


def ending_trigger():
    return entity("Ending", "Trigger", {
        RIGIDBODY: "Rigidbody{0;0;0;0;1;1;1;0;0.5;0.1;0.01;}", TRANSFORM: "Transform{0;0;400;300;0;0}",
        BOX: "BoxCollider{0;0;0;0;TRIGGER}", LOGIC: "LogicComponent{%d;0;1;0}" % ENDING_SCRIPT, STATS: DEFAULT_STATS,
        COLLIDER: "Collider{BOX;1;4294967295;}"})


def write(name, entities):
    level = {"MaxEntityCount": len(entities), "EntityCount": len(entities), "CameraMinX": -500, "CameraMinY": -300,
             "CameraMaxX": 500, "CameraMaxY": 300, "CameraZoom": 1, "Tileset": "", "StartPosX": 0, "StartPosY": 0}
    for i, (_, _, slots, _) in enumerate(entities):
        level["Signature%d" % i] = sum(1 << slot for slot in slots)
    for i, (_, _, _, text) in enumerate(entities):
        level["Entity%d" % i] = text
    for i in range(len(entities)):
        level["EntityParent%d" % i] = -1
    path = os.path.join(OUT, name)
    with open(path + ".tmp", "w") as f:
        json.dump(level, f, indent=4)
    os.replace(path + ".tmp", path)


def main():
    os.makedirs(OUT, exist_ok=True)
    # The buttons sit in the top corners, clear of the pause menu.
    write("MenuLevel.json", [
        floor(), player(0),
        button("StartBtn", "ButtonStart.png", -700, 420, 112),
        button("CreditsBtn", "ButtonStart.png", 700, 420, 112),
        button("Credits", "Controls.png", 0, 0, 130, shown=False, width=1600, height=1000),
    ])
    # Start under a hidden "QuitBtn" on its left half; "CreditsBtn" above its right half.
    write("MainMenuLevel.json", [
        button("StartBtn", "ButtonStart.png", 0, -300, 5),
        button("QuitBtn", "ButtonQuit.png", -200, -300, 50, shown=False, width=200),
        button("CreditsBtn", "ButtonStart.png", 300, -300, 9, hover=True),
        button("Credits", "Controls.png", 0, 0, 130, shown=False, width=1600, height=1000),
    ])
    write("EndingLevel.json", [
        floor(), player(100), ending_trigger(),
        prop("DoorUp", 300, 100), prop("KaviTitle", 200, 200, 0), prop("SomiTitle", 400, 200, 0),
        prop("EndingSprite", 0, 0),
    ])


if __name__ == "__main__":
    main()
