#!/usr/bin/env python3
"""Writes the menu prefabs to Resources/Archetypes/ and lists them in Archetypes.json.

Positions are offsets from the camera's centre in world units (the view is 2000 units wide);
depths put the dialog and the options over the pause menu, the controls picture over them,
the selection marker over that and the crosshair over everything. Text lines (the options'
values, the bound keys on the controls picture) are drawn after every picture. Buttons carry the hover script (AI type 22) so they grow under the cursor.
Run from the repository root after tools/make-menu-assets.sh: python3 tools/make-menu-prefabs.py
"""
import json
import os

OUT = os.path.join("Resources", "Archetypes")
LIST = os.path.join(OUT, "Archetypes.json")
COMPONENT_SLOTS = 26  # component type ids 0..25, in record order

# Component type ids, as the level and prefab files store them.
SPRITE, TRANSFORM, LOGIC, STATS, UI, CURSOR, TEXT = 0, 2, 6, 7, 11, 12, 14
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


def text(name, x, baseline, size):
    """A line the menus write at run time (a volume, a key), drawn with the game's font from
    its pen at (x, baseline); `size` is world units per font pixel. Empty until shown; the UI
    element keeps it at its place as the camera moves."""
    slots = [""] * COMPONENT_SLOTS
    slots[TRANSFORM] = "Transform{%g;%g;%g;%g;0;%d}" % (x, baseline, size, size, 150)
    slots[TEXT] = "Text{%g;%g;%g;1;;}" % TEXT_COLOUR
    slots[UI] = "UI{0;}"
    signature = (1 << TRANSFORM) | (1 << TEXT) | (1 << UI)
    entity = "Name{%s}|Tag{UI}|" % name + "".join(slot + "|" for slot in slots)
    return {"Signature": signature, "Entity": entity, "Children": ""}


BUTTON = (480, 120)
TEXT_COLOUR = (0.96, 0.94, 0.88)
PREFABS = {
    "crosshair": record("crosshair", "Crosshair.png", 0, 0, 48, 48, 200, shown=True, cursor=True),
    "MainMenu_Bg": record("MainMenu_Bg", "MenuBackground.png", 0, 0, 2400, 1400, 110),
    "PausedTexture": record("PausedTexture", "PausedTitle.png", 0, 390, 640, 160, 111),
    "Resume": record("Resume", "ButtonResume.png", 0, 220, *BUTTON, 112, button=True),
    "HowToPlayBtn": record("HowToPlayBtn", "ButtonHowToPlay.png", 0, 90, *BUTTON, 112, button=True),
    "OptionsBtn": record("OptionsBtn", "ButtonOptions.png", 0, -40, *BUTTON, 112, button=True),
    "MainMenuBtn": record("MainMenuBtn", "ButtonMainMenu.png", 0, -170, *BUTTON, 112, button=True),
    "QuitBtn": record("QuitBtn", "ButtonQuit.png", 0, -300, *BUTTON, 112, button=True),
    "HowToPlay": record("HowToPlay", "Controls.png", 0, 0, 1600, 1000, 120),
    "ExitBtn": record("ExitBtn", "QuitTitle.png", 0, 200, 960, 150, 113),
    "MainMenuTitle": record("MainMenuTitle", "MainMenuTitle.png", 0, 200, 960, 150, 113),
    "YesBtn": record("YesBtn", "ButtonYes.png", -260, -60, *BUTTON, 114, button=True),
    "NoBtn": record("NoBtn", "ButtonNo.png", 260, -60, *BUTTON, 114, button=True),
    "MenuMarker": record("MenuMarker", "MenuMarker.png", 0, 0, 64, 64, 190),
}

# The options screen: a row per setting, from the top. A row's picture carries its label; a
# volume row has a lower and a higher button, the others are buttons themselves (a switch
# flips, a key row waits for a key). The value of each row is a text line at its right.
OPTION_ROW = (1000, 90)
OPTION_ROW_X = -130
OPTION_FIRST_Y, OPTION_STEP = 330, 100
OPTION_ROWS = [("MusicRow", "OptionMusic.png", "MusicValue", True), ("EffectsRow", "OptionEffects.png", "EffectsValue", True),
               ("FullScreenRow", "OptionFullScreen.png", "FullScreenValue", False),
               ("VsyncRow", "OptionVsync.png", "VsyncValue", False),
               ("RunLeftRow", "OptionRunLeft.png", "RunLeftValue", False),
               ("RunRightRow", "OptionRunRight.png", "RunRightValue", False),
               ("JumpRow", "OptionJump.png", "JumpValue", False), ("PauseRow", "OptionPause.png", "PauseValue", False)]
VALUE_SIZE = 0.85  # world units per font pixel: the 48-pixel font about 41 units high
PREFABS["OptionsTitle"] = record("OptionsTitle", "OptionsTitle.png", 0, 455, 640, 150, 113)
for i, (row, picture, value, volume) in enumerate(OPTION_ROWS):
    y = OPTION_FIRST_Y - i * OPTION_STEP
    PREFABS[row] = record(row, picture, OPTION_ROW_X, y, *OPTION_ROW, 113, button=not volume)
    if volume:
        stem = row[:-3]
        PREFABS[stem + "Down"] = record(stem + "Down", "ButtonLess.png", 95, y, 80, 80, 114, button=True)
        PREFABS[stem + "Up"] = record(stem + "Up", "ButtonMore.png", 325, y, 80, 80, 114, button=True)
        PREFABS[value] = text(value, 148, y - 14, VALUE_SIZE)
    else:
        PREFABS[value] = text(value, 90, y - 14, VALUE_SIZE)
PREFABS["OptionsBack"] = record("OptionsBack", "ButtonBack.png", 0, OPTION_FIRST_Y - 8 * OPTION_STEP - 10, 400, 100, 113,
                                button=True)

# The keys of the rebindable actions on the controls picture (1600 x 1000 units for its
# 1280 x 800 pixels, so 1.25 units a pixel), in the key boxes its first four rows leave empty.
CONTROLS_UNITS_PER_PIXEL = 1.25
CONTROLS_KEY_PEN_X, CONTROLS_FIRST_ROW, CONTROLS_ROW_HEIGHT = 112, 140, 48  # pixels from the top left
for i, name in enumerate(["HowToPlayRunLeft", "HowToPlayRunRight", "HowToPlayJump", "HowToPlayPause"]):
    x = (CONTROLS_KEY_PEN_X - 640) * CONTROLS_UNITS_PER_PIXEL
    y = (400 - (CONTROLS_FIRST_ROW + i * CONTROLS_ROW_HEIGHT)) * CONTROLS_UNITS_PER_PIXEL
    PREFABS[name] = text(name, x, y - 13, 0.72)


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
