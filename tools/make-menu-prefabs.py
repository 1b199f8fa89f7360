#!/usr/bin/env python3
"""Writes the menu prefabs to Resources/Archetypes/ and lists them in Archetypes.json.

Positions are offsets from the camera's centre in world units (the view is 2000 units wide);
depths put the dialog over the pause menu, the controls picture over both and the crosshair
over everything. Buttons carry the hover script (AI type 22) so they grow under the cursor.
Run from the repository root after tools/make-menu-assets.sh: python3 tools/make-menu-prefabs.py
"""
import json
import os

OUT = os.path.join("Resources", "Archetypes")
LIST = os.path.join(OUT, "Archetypes.json")
COMPONENT_SLOTS = 26  # component type ids 0..25, in record order

# Component type ids, as the level and prefab files store them.
SPRITE, TRANSFORM, LOGIC, STATS, UI, CURSOR = 0, 2, 6, 7, 11, 12
HOVER_SCRIPT = 22
DEFAULT_STATS = "0;0;0;0;0;;0;0;0;0;0;0;0;"


def record(name, texture, x, y, width, height, z, shown=False, button=False, cursor=False):
    slots = [""] * COMPONENT_SLOTS
    slots[SPRITE] = "Sprite{Resources/Assets/%s;1;1;1;1;}" % texture
    slots[TRANSFORM] = "Transform{%g;%g;%g;%g;0;%d}" % (x, y, width, height, z)
    slots[UI] = "UI{%d;}" % (1 if shown else 0)
    signature = (1 << SPRITE) | (1 << TRANSFORM) | (1 << UI)
    if button:
        # Type, initial state Idle, one state: Idle.
        slots[LOGIC] = "LogicComponent{%d;0;1;0}" % HOVER_SCRIPT
        slots[STATS] = "StatsComponent{%s}" % DEFAULT_STATS
        signature |= (1 << LOGIC) | (1 << STATS)
    if cursor:
        slots[CURSOR] = "Cursor{0;0}"
        signature |= 1 << CURSOR
    entity = "Name{%s}|Tag{UI}|" % name + "".join(slot + "|" for slot in slots)
    return {"Signature": signature, "Entity": entity, "Children": ""}


BUTTON = (480, 120)
PREFABS = {
    "crosshair": record("crosshair", "Crosshair.png", 0, 0, 48, 48, 200, shown=True, cursor=True),
    "MainMenu_Bg": record("MainMenu_Bg", "MenuBackground.png", 0, 0, 2400, 1400, 110),
    "PausedTexture": record("PausedTexture", "PausedTitle.png", 0, 330, 640, 160, 111),
    "Resume": record("Resume", "ButtonResume.png", 0, 140, *BUTTON, 112, button=True),
    "HowToPlayBtn": record("HowToPlayBtn", "ButtonHowToPlay.png", 0, -10, *BUTTON, 112, button=True),
    "MainMenuBtn": record("MainMenuBtn", "ButtonMainMenu.png", 0, -160, *BUTTON, 112, button=True),
    "QuitBtn": record("QuitBtn", "ButtonQuit.png", 0, -310, *BUTTON, 112, button=True),
    "HowToPlay": record("HowToPlay", "Controls.png", 0, 0, 1600, 1000, 120),
    "ExitBtn": record("ExitBtn", "QuitTitle.png", 0, 200, 960, 150, 113),
    "MainMenuTitle": record("MainMenuTitle", "MainMenuTitle.png", 0, 200, 960, 150, 113),
    "YesBtn": record("YesBtn", "ButtonYes.png", -260, -60, *BUTTON, 114, button=True),
    "NoBtn": record("NoBtn", "ButtonNo.png", 260, -60, *BUTTON, 114, button=True),
}


def write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(value, f, indent=4)
    os.replace(tmp, path)


def main():
    for name, prefab in PREFABS.items():
        write_json(os.path.join(OUT, name + ".json"), prefab)
    with open(LIST) as f:
        listed = [n for n in json.load(f)["ArchetypeList"].split(";") if n]
    for name in PREFABS:
        if name not in listed:
            listed.append(name)
    write_json(LIST, {"ArchetypeList": "".join(n + ";" for n in sorted(listed))})


if __name__ == "__main__":
    main()
