#!/usr/bin/env python3
"""Writes the game's levels into Resources/Levels/, lists them in Resources/Levels.json and
gives their parts in the game's flow in Resources/LevelRoles.json.

  Level 1   title screen: the name, Continue (with a saved game), New Game, Options, Controls,
            Credits and Quit
  Level 10  first level: run and jump, then the abilities (teleport, slow motion, worlds)
  Level 16  the hub: ways to the three soul levels, progress marks and the ending scene
  Level 15  Crystal Caverns   (crystal mole, element beetles)
  Level 17  Amethyst Seas     (coral clams, bubble transporter, element bubbles)
  Level 18  Verdant Forest    (vegetation pillbugs, breakables)
  Level 19, 27, 28  screens after the true ending, Somi's and Kavi's
  Level 20  the main menu reached from the pause menu;  Level 30  credits

The prefabs the scripts create while a level runs (the mole's holes, the teleport
after-images) belong with the scripts; the menus bring their own.

Files are written exactly as the engine saves them (four-space JSON, numbers in the
engine's own text forms, 65535 for "no parent"), so loading a level and saving it again
gives the same bytes. Run from the repository root: python3 tools/make-game-levels.py
"""
import json
import math
import os

LEVELS = os.path.join("Resources", "Levels")
ASSET = "Resources/Assets/"
SOUND = "Resources/Sounds/"

# Component type ids and the record names entity texts give them. The soul marker (22) is
# stored by its bit alone.
SPRITE, RIGIDBODY, TRANSFORM, BOX, PLAYER, LOGIC, STATS, ANIMATION, CAMERA, AUDIO, UI = 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11
COLLIDER, TEXT, BACKGROUND, PARTICLES, FADE, LIGHT, SOUL = 13, 14, 15, 16, 19, 20, 22
RECORD_NAMES = {SPRITE: "Sprite", RIGIDBODY: "Rigidbody", TRANSFORM: "Transform", BOX: "BoxCollider",
                PLAYER: "PlayerController", LOGIC: "LogicComponent", STATS: "StatsComponent", ANIMATION: "Animation",
                CAMERA: "Camera", AUDIO: "Audio", UI: "UI", COLLIDER: "Collider", TEXT: "Text",
                BACKGROUND: "Background", PARTICLES: "Particle Emitter", FADE: "FADE", LIGHT: "LIGHT"}
COMPONENT_SLOTS = 26
NO_PARENT = 65535

# Collision layers: "Default" is layer 0, "Light" 1, "Dark" 2.
DEFAULT, LIGHT_LAYER, DARK_LAYER = 1 << 0, 1 << 1, 1 << 2
ALL_LAYERS = 0xFFFFFFFF

# Script types: the numbers level files store come from the engine's script table, exported
# by `vantor --script-types` into Resources/ScriptTypes.json; the generator names them itself.
with open(os.path.join("Resources", "ScriptTypes.json")) as script_file:
    SCRIPT_IDS = {row["name"]: row["id"] for row in json.load(script_file)}
(STATIC, PATROL, FINDER, TRIGGER, PLATFORM, TRANSITION, APPEAR, DISAPPEAR, TELE1, TELE2, TELE3, DEATH, CHECKPOINT,
 SOUL_AI, TELE_ANIMATION, ANIMATE_KAVI, ANIMATE_SOMI, ACTIVATE_KAVI, ACTIVATE_SOMI, ACTIVATE_KAVI_DEATH,
 ACTIVATE_SOMI_DEATH, LIGHTS_FLICKER, HOVER_BUTTON, PROGRESS_BAR, GAMEPLAY_ENDING, OBJECT_FADE, ZOOM_TRIGGER,
 EMOJI_SCRIPT, EMOJI_AND_ZOOM, PILLBUG, BREAKABLE, CORAL_CLAM, BUBBLE_TRANSPORTER, ELEMENT_BUBBLE, ELEMENT_BEETLE,
 CRYSTAL_MOLE, TELEPORT_VFX, PROGRESS_CHECKPOINT, SCREEN_TRANSITION, ZOOM_EXIT, AUDIO_FADE) = (SCRIPT_IDS[name] for name in (
    "Static", "Patrol", "Finder", "Trigger", "Platform", "Transition", "AppearOnCollide", "DisappearOnCollide",
    "UITeleCharge1", "UITeleCharge2", "UITeleCharge3", "Death", "Checkpoint", "SoulCollectible", "TeleportAnimation",
    "AnimateOnKavi", "AnimateOnSomi", "ActivateOnKavi", "ActivateOnSomi", "ActivateOnKaviDeath",
    "ActivateOnSomiDeath", "LightsFlicker", "UIHoverOverButton", "UIProgressBar", "GameplayEnding", "ObjectFade",
    "ZoomTrigger", "EmojiScript", "TriggerEmojiAndZoom", "VegetationPillbug", "VegetationBreakable", "CoralClam",
    "CoralBubbleTransporter", "CoralElementBubble", "CrystalElementBeetle", "CrystalMole", "TeleportVFXHandler",
    "ProgressCheckpoint", "ScreenTransition", "ZoomTriggerWithExit", "AudioFade"))
# Script states.
IDLE, CHASE, PATROL_STATE = 0, 1, 2

# The character's tuning: slow motion 0.1, running speed 500, force gain 10, jump force 20000.
PLAYER_TUNING = "1;0.1;500;10;20000;"


def num(value):
    """A number as the engine's streams write it (six significant digits)."""
    return "%g" % value


def body(*values):
    return "".join((num(v) if isinstance(v, float) else str(v)) + ";" for v in values)


def sprite(texture, r=1, g=1, b=1, a=1):
    path = texture if texture.startswith("Resources") else ASSET + texture
    return "%s;%s;%s;%s;%s;" % (path, num(r), num(g), num(b), num(a))


def transform(x, y, w, h, z=0, rotation=0):
    return "%s;%s;%s;%s;%s;%d" % (num(x), num(y), num(w), num(h), num(rotation), z)


def rigidbody(static=True, gravity=0.0):
    return "0;0;0;0;1;1;%d;%s;0.5;0.1;0.01;" % (1 if static else 0, num(gravity))


def logic(ai_type, states=(IDLE,)):
    text = "%d;%d;%d;" % (ai_type, states[0] if states else IDLE, len(states))
    return text + ";".join(str(s) for s in reversed(states))


def stats(health=0, speed=0.0, sight=0, attack=0, patrolling=True, level="", waypoints=(), zoom=(0.0, 0.0, 0.0, 0),
          emoji_delay=0.0, emoji=()):
    text = "%d;%s;%d;%d;%d;%s;%d;" % (health, num(speed), sight, attack, 1 if patrolling else 0, level, len(waypoints))
    text += "".join("%s;%s;" % (num(x), num(y)) for x, y in waypoints)
    text += "%s;%s;%s;%d;%s;%d;" % (num(zoom[0]), num(zoom[1]), num(zoom[2]), zoom[3], num(emoji_delay), len(emoji))
    return text + "".join(name + ";" for name in emoji)


def animation(frames, seconds=0.12, looping=True, start=0, forwards=True, always=True, final=None):
    return "%d;%d;%s;%d;%d;%d;%d;" % (frames, frames - 1 if final is None else final, num(seconds), looping, start,
                                      forwards, always)


def box(state="AWAKE", offset=(0, 0), grow=(0, 0)):
    return "%s;%s;%s;%s;%s" % (num(offset[0]), num(offset[1]), num(grow[0]), num(grow[1]), state)


def collider(layer=DEFAULT, collides=ALL_LAYERS):
    return "BOX;%d;%d;" % (layer, collides)


def audio(sound, distance=0, volume=1.0, looping=True, spatial=False):
    return "%s%s;%s;%s;%d;%d;" % (SOUND, sound, num(distance), num(volume), 1 if looping else 0, 1 if spatial else 0)


class Level:
    def __init__(self, name, bounds, start, zoom=1):
        self.name, self.bounds, self.start, self.camera_zoom = name, bounds, start, zoom
        self.entities = []  # (name, tag, {type: body}, signature bits, parent index)

    def add(self, name, tag, parts, parent=None, soul=False):
        signature = sum(1 << kind for kind in parts) | ((1 << SOUL) if soul else 0)
        self.entities.append((name, tag, parts, signature, NO_PARENT if parent is None else parent))
        return len(self.entities) - 1

    def logic_count(self):
        return sum(1 for e in self.entities if LOGIC in e[2])

    def write(self):
        count = len(self.entities)
        level = {"MaxEntityCount": count, "EntityCount": count}
        for key, value in zip(("CameraMinX", "CameraMinY", "CameraMaxX", "CameraMaxY"), self.bounds):
            level[key] = float(value)
        level["CameraZoom"] = float(self.camera_zoom)
        level["Tileset"] = ""
        level["StartPosX"], level["StartPosY"] = float(self.start[0]), float(self.start[1])
        for i, entity in enumerate(self.entities):
            level["Signature%d" % i] = entity[3]
        for i, (name, tag, parts, _, _) in enumerate(self.entities):
            slots = ["%s{%s}" % (RECORD_NAMES[k], parts[k]) if k in parts and k in RECORD_NAMES else ""
                     for k in range(COMPONENT_SLOTS)]
            level["Entity%d" % i] = "Name{%s}|Tag{%s}|%s|" % (name, tag, "|".join(slots))
        for i, entity in enumerate(self.entities):
            level["EntityParent%d" % i] = entity[4]
        path = os.path.join(LEVELS, self.name)
        with open(path + ".tmp", "w") as f:
            f.write(json.dumps(level, indent=4))  # no line end after "}", as the engine writes
        os.replace(path + ".tmp", path)

    # ------------------------------------------------------------ building blocks

    def solid(self, name, x, y, w, h, texture, tag="Ground", layer=DEFAULT, z=0):
        collides = ALL_LAYERS if layer == DEFAULT else ALL_LAYERS & ~layer
        return self.add(name, tag, {SPRITE: sprite(texture), RIGIDBODY: rigidbody(), TRANSFORM: transform(x, y, w, h, z),
                                    BOX: box(), COLLIDER: collider(layer, collides)})

    def ground(self, x0, x1, top, theme, depth=200):
        """Solid ground from x0 to x1 whose surface is at `top`."""
        return self.solid("Ground %d" % len(self.entities), (x0 + x1) / 2, top - depth / 2, x1 - x0, depth,
                          "Ground%s.png" % theme)

    def ledge(self, x, top, w, theme, layer=DEFAULT, thickness=40):
        texture = {DEFAULT: "Platform%s.png" % theme, LIGHT_LAYER: "PlatformLight.png", DARK_LAYER: "PlatformDark.png"}[layer]
        return self.solid("Ledge %d" % len(self.entities), x, top - thickness / 2, w, thickness, texture, tag="Platform",
                          layer=layer)

    def trigger(self, name, tag, x, y, w, h, ai_type, texture="DefaultSprite.png", alpha=0.0, states=(IDLE,),
                extra=None, stat=None, z=1):
        parts = {SPRITE: sprite(texture, a=alpha), RIGIDBODY: rigidbody(), TRANSFORM: transform(x, y, w, h, z),
                 BOX: box("TRIGGER"), COLLIDER: collider(), LOGIC: logic(ai_type, states), STATS: stat or stats()}
        parts.update(extra or {})
        return self.add(name, tag, parts)

    def soul(self, x, y):
        return self.add("Soul %d" % len(self.entities), "Soul",
                        {SPRITE: sprite("Soul.png"), RIGIDBODY: rigidbody(), TRANSFORM: transform(x, y, 50, 50, 5),
                         BOX: box("TRIGGER"), COLLIDER: collider(), LOGIC: logic(SOUL_AI), STATS: stats(),
                         ANIMATION: animation(6, 0.1), FADE: "2;0;"}, soul=True)

    def souls(self, points):
        for x, y in points:
            self.soul(x, y)

    def checkpoint(self, x, top):
        return self.trigger("Checkpoint %d" % len(self.entities), "Checkpoint", x, top + 60, 60, 120, CHECKPOINT,
                            texture="Checkpoint.png", alpha=1, extra={ANIMATION: animation(4, 0.15), FADE: "1;0;"})

    def hazard(self, x0, x1, top, theme):
        return self.trigger("Hazard %d" % len(self.entities), "Hazard", (x0 + x1) / 2, top - 24, x1 - x0, 48, DEATH,
                            texture="Hazard%s.png" % theme, alpha=1)

    def pit(self, x0, x1, top, theme, bottom=None):
        """A gap in the ground with a deadly floor."""
        floor = top - 300 if bottom is None else bottom
        self.hazard(x0, x1, floor + 48, theme)
        self.ground(x0 - 20, x1 + 20, floor, theme, depth=100)

    def transition(self, x, top, level_name):
        return self.trigger("To " + level_name, "Transition", x, top + 64, 96, 128, TRANSITION, texture="Portal.png",
                            alpha=1, stat=stats(level=level_name), z=2)

    def sign(self, x, y, texture, w=600, h=84, appear=False):
        if appear:
            return self.trigger("Hint %d" % len(self.entities), "Hint", x, y, w, h, APPEAR, texture=texture, alpha=0,
                                extra={FADE: "1.5;0;", BOX: box("TRIGGER", grow=(200, 300))}, z=3)
        return self.add("Sign %d" % len(self.entities), "Sign", {SPRITE: sprite(texture), TRANSFORM: transform(x, y, w, h, 3)})

    def backdrop(self, theme, horizon, tile=2400):
        """The world's three layers, far to near, in tiles of `tile` units: the far one covers
        the camera bounds widened by the view's half size, the middle and near ones stand on
        the horizon line (the level's main ground)."""
        x0, y0, x1, y1 = self.bounds
        x0, y0, x1, y1 = x0 - 1100, y0 - 700, x1 + 1100, y1 + 700
        height = tile * 9 / 16
        columns = max(1, int(math.ceil((x1 - x0) / tile)))
        rows = max(1, int(math.ceil((y1 - y0) / height)))
        for layer, z in (("Back", -30), ("Mid", -25), ("Front", -20)):
            for row in range(rows if layer == "Back" else 1):
                for column in range(columns):
                    x = x0 + tile * (column + 0.5)
                    y = y0 + height * (row + 0.5) if layer == "Back" else horizon + height / 2 - (150 if layer == "Front" else 0)
                    self.add("%s%s %d" % (theme, layer, row * columns + column), "Background",
                             {SPRITE: sprite("%s%s.png" % (theme, layer)), TRANSFORM: transform(x, y, tile, height, z),
                              BACKGROUND: body(1.0)})

    def music(self, track, ambience=None):
        self.add("Music", "Audio", {TRANSFORM: transform(0, 0, 1, 1), AUDIO: audio(track, volume=0.5),
                                    LOGIC: logic(AUDIO_FADE), STATS: stats()})
        if ambience:
            self.add("Ambience", "Audio", {TRANSFORM: transform(0, 0, 1, 1), AUDIO: audio(ambience, volume=0.3)})

    def player(self, x, y):
        """The character with its effects as children: the teleport flash, the two world
        switch flashes and the sparkles of each world and of a death."""
        me = self.add("Player", "Player", {
            SPRITE: sprite("KaviIdle.png"), RIGIDBODY: rigidbody(False, 1.0), TRANSFORM: transform(x, y, 100, 100, 10),
            BOX: box(), COLLIDER: collider(LIGHT_LAYER, ALL_LAYERS & ~LIGHT_LAYER), PLAYER: PLAYER_TUNING,
            CAMERA: "0;0;0;0;1;", ANIMATION: animation(4, 0.2)})
        effect = {RIGIDBODY: rigidbody(), ANIMATION: animation(4, 0.06, looping=False, always=False), FADE: "3;0;"}
        for name, texture, ai_type in (("TeleportFlash", "KaviTeleport.png", TELE_ANIMATION),
                                       ("KaviFlash", "KaviTeleport.png", ANIMATE_KAVI),
                                       ("SomiFlash", "SomiTeleport.png", ANIMATE_SOMI)):
            parts = {SPRITE: sprite(texture, a=0), TRANSFORM: transform(x, y, 100, 100, 11), LOGIC: logic(ai_type),
                     STATS: stats()}
            parts.update(effect)
            self.add(name, "tele", parts, parent=me)
        for name, ai_type, colour, continuous in (("KaviSparkles", ACTIVATE_KAVI, "Soul.png", 1),
                                                  ("SomiSparkles", ACTIVATE_SOMI, "ElementBubble.png", 1),
                                                  ("KaviDeathBurst", ACTIVATE_KAVI_DEATH, "Soul.png", 0),
                                                  ("SomiDeathBurst", ACTIVATE_SOMI_DEATH, "ElementBubble.png", 0)):
            emitter = "0;0;40;40;10;10;1;1;%s;360;90;0.8;1;0;%d;%s%s;9;0;" % ("0.2" if continuous else "3", continuous,
                                                                            ASSET, colour)
            self.add(name, "tele", {TRANSFORM: transform(x, y, 1, 1, 9), PARTICLES: emitter, LOGIC: logic(ai_type),
                                    STATS: stats()}, parent=me)
        return me

    def hud(self, x, y, bar=True):
        """Teleport charge pips, the after-image handler and, in soul levels, the progress bar
        with its marks at half, four fifths and all of the souls. Positions are in the view at
        the start position, which the interface keeps on screen."""
        for i, ai_type in enumerate((TELE1, TELE2, TELE3)):
            self.add("Charge %d" % (i + 1), "UI", {SPRITE: sprite("TeleCharge.png"),
                                                   TRANSFORM: transform(x - 560 + i * 40, y + 300, 32, 32, 60),
                                                   UI: "1;", LOGIC: logic(ai_type), STATS: stats(), FADE: "2;0;"})
        self.add("Afterimages", "VFX", {TRANSFORM: transform(0, 0, 1, 1), LOGIC: logic(TELEPORT_VFX), STATS: stats()})
        if not bar:
            return
        self.add("ProgressFrame", "UI", {SPRITE: sprite("ProgressFrame.png"), TRANSFORM: transform(x + 430, y + 300, 300, 28, 60),
                                         UI: "1;"})
        self.add("ProgressBar", "UI", {SPRITE: sprite("ProgressBar.png"), TRANSFORM: transform(x + 430, y + 300, 0, 18, 61),
                                       UI: "1;", LOGIC: logic(PROGRESS_BAR), STATS: stats()})
        left = x + 430 - 141.25  # the bar's left end; it is 282.5 long when full
        for share in (50, 80, 100):
            self.add("Mark %d" % share, "UI", {SPRITE: sprite("ProgressMark.png", a=0),
                                               TRANSFORM: transform(left + 282.5 * share / 100, y + 330, 28, 28, 62),
                                               UI: "1;", LOGIC: logic(PROGRESS_CHECKPOINT), STATS: stats(speed=float(share)),
                                               FADE: "1;0;"})

    def creature(self, name, texture, frames, x, y, w, h, ai_type, states, stat, tag="Creature", layer=DEFAULT,
                 sound=None, box_state="AWAKE", gravity=0.0):
        collides = ALL_LAYERS if layer == DEFAULT else ALL_LAYERS & ~layer
        parts = {SPRITE: sprite(texture), RIGIDBODY: rigidbody(gravity=gravity), TRANSFORM: transform(x, y, w, h, 6),
                 BOX: box(box_state), COLLIDER: collider(layer, collides), LOGIC: logic(ai_type, states), STATS: stat,
                 ANIMATION: animation(frames, 0.12)}
        if sound:
            parts[AUDIO] = audio(sound, distance=600, volume=0.6, spatial=True)
        return self.add(name, tag, parts)

    def moving_platform(self, x, y, waypoints, patrolling, layer=LIGHT_LAYER):
        """A platform that tints and changes world at each stop; its child "Change" shows it."""
        texture = "PlatformLight.png" if layer == LIGHT_LAYER else "PlatformDark.png"
        me = self.add("Lift %d" % len(self.entities), "Platform", {
            SPRITE: sprite(texture), RIGIDBODY: rigidbody(), TRANSFORM: transform(x, y, 220, 40, 4),
            BOX: box(), COLLIDER: collider(layer, ALL_LAYERS & ~layer), LOGIC: logic(PLATFORM, (PATROL_STATE, IDLE)),
            STATS: stats(speed=1.2, sight=10, patrolling=patrolling, waypoints=waypoints)})
        self.add("Change", "Platform", {SPRITE: sprite("PlatformChange.png"), TRANSFORM: transform(x, y + 30, 40, 40, 5),
                                        ANIMATION: animation(5, 0.08, looping=False, always=False)}, parent=me)
        return me

    def flower(self, x, top):
        return self.trigger("Flower %d" % len(self.entities), "Flower", x, top + 40, 80, 80, TRIGGER,
                            texture="CrystalFlower.png", alpha=1, extra={ANIMATION: animation(4, 0.2)})

    def zoom(self, x, y, w, h, value, with_exit=False):
        ai_type = ZOOM_EXIT if with_exit else ZOOM_TRIGGER
        return self.trigger("Zoom %d" % len(self.entities), "Zoom", x, y, w, h, ai_type,
                            stat=stats(zoom=(float(value), 1.0, 3.0, 1)))

    def emoji(self, x, y, w, h, faces, with_zoom=None, tag="Emoji"):
        """An emoji bubble shown above the trigger; with_zoom also zooms and unlocks the abilities."""
        ai_type = EMOJI_AND_ZOOM if with_zoom else EMOJI_SCRIPT
        zoom = (float(with_zoom), 0.8, 2.0, 1) if with_zoom else (0.0, 0.0, 0.0, 0)
        size = 110  # the bubble stays round; the trigger box grows to the given size around it
        return self.trigger("Emoji %d" % len(self.entities), tag, x, y, size, size, ai_type, texture=faces[0], alpha=0,
                            stat=stats(zoom=zoom, emoji_delay=1.2, emoji=faces),
                            extra={BOX: box("TRIGGER", grow=(max(0, w - size), max(0, h - size))), FADE: "2;0;"}, z=20)

    def flicker_light(self, x, y, colour, radius=300):
        return self.add("Light %d" % len(self.entities), "Light", {
            TRANSFORM: transform(x, y, 1, 1), LIGHT: "1;0.9;%d;1.2;%s;%s;%s;1;" % (radius, num(colour[0]), num(colour[1]),
                                                                                    num(colour[2])),
            LOGIC: logic(LIGHTS_FLICKER), STATS: stats(health=3, speed=10.0)})


# ---------------------------------------------------------------- the title and the screens

# Screens are laid out in the 1280 x 720 pixels of the window and scaled to the 2000-unit
# view of zoom 1.
VIEW = 2000 / 1280


def screen_transform(x, y, w, h, z=0):
    return transform(x * VIEW, y * VIEW, w * VIEW, h * VIEW, z)


def screen(name, picture, next_level, seconds, music):
    """A picture that leads on after `seconds` or at a click."""
    level = Level(name, (-1000, -563, 1000, 563), (0, 0))
    level.add("Picture", "Screen", {SPRITE: sprite(picture), TRANSFORM: screen_transform(0, 40, 1120, 630)})
    level.add("Continue", "Screen", {SPRITE: sprite("ScreenContinue.png"), TRANSFORM: screen_transform(0, -310, 256, 72, 5),
                                     LOGIC: logic(SCREEN_TRANSITION), STATS: stats(health=seconds, level=next_level)})
    level.add("Music", "Audio", {TRANSFORM: transform(0, 0, 1, 1), AUDIO: audio(music, volume=0.5)})
    return level


def title(name="Level 1.json"):
    level = Level(name, (-1000, -563, 1000, 563), (0, 0))
    level.add("TitleScene", "Background", {SPRITE: sprite("TitleScene.png"), TRANSFORM: screen_transform(0, 0, 1280, 720, -10)})
    level.add("GameName", "Title", {SPRITE: sprite("TitleLogo.png"), TRANSFORM: screen_transform(0, 255, 640, 160, 5)})
    level.add("Subtitle", "Title", {SPRITE: sprite("TitleSubtitle.png"), TRANSFORM: screen_transform(0, 178, 640, 64, 5)})
    # The names are the menus' action names (game/MenuControllerSystem.h).
    for i, (button, picture) in enumerate((("StartBtn", "TitleStart.png"), ("OptionsBtn", "TitleOptions.png"),
                                           ("HowToPlayBtn", "TitleControls.png"), ("CreditsBtn", "TitleCredits.png"),
                                           ("QuitBtn", "TitleQuit.png"))):
        level.add(button, "Button", {SPRITE: sprite(picture), TRANSFORM: screen_transform(0, 20 - i * 85, 256, 72, 10),
                                     UI: "1;", LOGIC: logic(HOVER_BUTTON), STATS: stats()})
    # The credits picture opens over the buttons and closes when clicked.
    level.add("Credits", "Button", {SPRITE: sprite("Credits.png"), TRANSFORM: screen_transform(0, 0, 640, 420, 40), UI: "0;"})
    level.add("Music", "Audio", {TRANSFORM: transform(0, 0, 1, 1), AUDIO: audio("MusicTitle.ogg", volume=0.5),
                                 LOGIC: logic(AUDIO_FADE), STATS: stats()})
    # Shown by the menus when there is a saved game: Continue, and the question "New Game"
    # asks before it replaces that game.
    level.add("ContinueBtn", "Button", {SPRITE: sprite("TitleContinue.png"), TRANSFORM: screen_transform(0, 105, 256, 72, 10),
                                        UI: "0;", LOGIC: logic(HOVER_BUTTON), STATS: stats()})
    level.add("NewGameAsk", "Button", {SPRITE: sprite("TitleAskNewGame.png"), TRANSFORM: screen_transform(0, 30, 640, 260, 40),
                                       UI: "0;"})
    for button, picture, x in (("NewGameYes", "TitleYes.png", -150), ("NewGameNo", "TitleNo.png", 150)):
        level.add(button, "Button", {SPRITE: sprite(picture), TRANSFORM: screen_transform(x, -65, 256, 72, 45),
                                     UI: "0;", LOGIC: logic(HOVER_BUTTON), STATS: stats()})
    return level


def main_menu():
    level = title("Level 20.json")
    return level


# ---------------------------------------------------------------- level 10: the first level

def first_level():
    theme = "Forest"
    level = Level("Level 10.json", (-4000, -800, 2600, 1000), (-3600, -220))
    level.backdrop(theme, -400)
    level.music("MusicForest.ogg", "AmbienceForest.ogg")
    level.player(-3600, -220)
    level.hud(-3600, -220, bar=False)
    # Run and jump.
    level.ground(-3900, -2400, -300, theme)
    level.sign(-3450, -120, "TutorialMove.png")
    level.solid("Step 1", -3000, -265, 160, 70, "Platform%s.png" % theme, tag="Ground")
    level.solid("Step 2", -2820, -230, 160, 140, "Platform%s.png" % theme, tag="Ground")
    level.sign(-2950, 0, "TutorialJump.png", appear=True)
    level.souls([(-3300, -200), (-3000, -150), (-2820, -80)])
    # The high ledge the O key visits.
    level.ledge(-3583, 600, 300, theme)
    level.pit(-2400, -2280, -300, theme)
    level.ground(-2280, -900, -300, theme)
    level.checkpoint(-2150, -300)
    level.zoom(-2000, -200, 80, 200, 1.3, with_exit=True)
    # The abilities: the first touch of this trigger zooms in, shows a thought and unlocks them.
    level.emoji(-1500, -150, 120, 300, ["EmojiQuestion.png", "EmojiIdea.png", "EmojiHappy.png"], with_zoom=0.8)
    level.sign(-1300, 0, "TutorialTeleport.png", appear=True)
    level.souls([(-1700, -200), (-1200, -200)])
    # A gap only a teleport crosses, with a soul in the middle of the jump.
    level.pit(-1000, -400, -300, theme)
    level.soul(-700, -120)
    level.ground(-400, 620, -300, theme)
    level.checkpoint(-400, -300)
    level.sign(-100, 0, "TutorialSwitch.png", appear=True)
    # A wall of the dark world: Kavi stops at it, Somi walks through.
    level.solid("Dark Wall", 300, -50, 80, 500, "PlatformDark.png", tag="Wall", layer=DARK_LAYER)
    # A bridge of the light world: Somi stands on it, Kavi falls through.
    level.pit(620, 1180, -300, theme)
    level.ledge(900, -300, 560, theme, layer=LIGHT_LAYER)
    level.soul(900, -180)
    level.ground(1180, 2500, -300, theme)
    level.emoji(1400, -180, 100, 240, ["EmojiHappy.png", "EmojiHeart.png"])
    # The ledge the I key visits, and the way to the hub.
    level.ledge(1850, -20, 250, theme)
    level.ledge(2130, 230, 300, theme)
    level.soul(2130, 330)
    level.transition(2350, -300, "Level 16.json")
    # Walls at both ends of the ground, up to the camera's top: a jump past the way to the
    # hub meets a wall instead of a fall without end.
    for name, x in (("Edge Left", -3940), ("Edge Right", 2540)):
        level.solid(name, x, -300 + 850, 80, 1700, "Wall%s.png" % theme, tag="Wall")
    return level


# ---------------------------------------------------------------- level 16: the hub

def hub():
    theme = "Hub"
    level = Level("Level 16.json", (-1800, -700, 2300, 900), (700, -400))
    level.backdrop(theme, -500)
    level.music("MusicHub.ogg")
    level.player(700, -400)
    level.hud(700, -400, bar=False)
    level.ground(-1700, 1300, -450, "Crystal")
    level.ledge(1200, -395, 200, "Crystal")
    level.ground(1300, 2200, -340, "Crystal")
    # The way to the Amethyst Seas (level 17): returning, the character stands at (-1050, -400).
    level.transition(-1450, -450, "Level 17.json")
    level.sign(-1450, -220, "SignSea.png", w=320)
    # The way to the Verdant Forest (level 18), on a ledge above the return spot (-40, -400).
    # The thin step before it leaves the floor free below for the 100-unit character (its
    # underside 105 above the floor) and is a jump high from the floor's left side.
    level.ledge(-240, -325, 200, "Forest", thickness=20)
    level.ledge(-40, -220, 200, "Forest")
    level.transition(-40, -220, "Level 18.json")
    level.sign(-40, 90, "SignForest.png", w=320)
    # The way to the Crystal Caverns (level 15): returning, the character stands at (1670, -290).
    level.transition(1950, -340, "Level 15.json")
    level.sign(1950, -110, "SignCrystal.png", w=320)
    level.flicker_light(1950, -250, (0.6, 0.9, 1.0))
    # Progress marks: each shows once 80 % of its level's souls are gathered.
    for i, (tag, x) in enumerate((("slots1", 218), ("slots2", 338), ("slots3", 458))):
        level.add(tag, tag, {SPRITE: sprite("SoulSlot.png"), TRANSFORM: transform(x, -120 + (i % 2) * 30, 64, 64, -200)})
    level.add("ObjectiveTxt", "UI", {SPRITE: sprite("ObjectiveText.png"), TRANSFORM: transform(338, -20, 640, 56, 50)})
    # The ending: the sanctum's gate above the centre, the two titles, the clones and the
    # prompts, all hidden until the scene needs them.
    level.add("EndingPortal", "Ending", {SPRITE: sprite("Portal.png"), TRANSFORM: transform(338, 200, 200, 260, 1)})
    for name, texture, x, y, w, h in (("DoorUp", "DoorHorizontal.png", 338, 265, 256, 128),
                                      ("DoorDown", "DoorHorizontal.png", 338, 135, 256, 128),
                                      ("DoorLeft", "DoorVertical.png", 242, 200, 64, 256),
                                      ("DoorRight", "DoorVertical.png", 434, 200, 64, 256)):
        level.add(name, "Door", {SPRITE: sprite(texture), TRANSFORM: transform(x, y, w, h, 3)})
    level.add("KaviTitle", "Ending", {SPRITE: sprite("KaviTitle.png", a=0), TRANSFORM: transform(180, -180, 320, 64, 104)})
    level.add("SomiTitle", "Ending", {SPRITE: sprite("SomiTitle.png", a=0), TRANSFORM: transform(496, -180, 320, 64, 104)})
    level.add("KaviA", "Ending", {SPRITE: sprite("KaviIdle.png", a=0), TRANSFORM: transform(230, -400, 100, 100, 104),
                                  ANIMATION: animation(4, 0.2)})
    level.add("SomiA", "Ending", {SPRITE: sprite("SomiIdle.png", a=0), TRANSFORM: transform(446, -400, -100, 100, 104),
                                  ANIMATION: animation(4, 0.2)})
    level.add("KaviClone", "Ending", {SPRITE: sprite("KaviIdle.png"), TRANSFORM: transform(300, -400, 100, 100, -200),
                                      ANIMATION: animation(4, 0.2)})
    level.add("SomiClone", "Ending", {SPRITE: sprite("SomiIdle.png"), TRANSFORM: transform(376, -400, -100, 100, -200),
                                      ANIMATION: animation(4, 0.2)})
    level.add("Sacrifice", "Ending", {SPRITE: sprite("SacrificeText.png", a=0), TRANSFORM: transform(338, -250, 480, 64, 104)})
    level.add("AKey", "Ending", {SPRITE: sprite("KeyA.png"), TRANSFORM: transform(180, -300, 256, 56, -200)})
    level.add("DKey", "Ending", {SPRITE: sprite("KeyD.png"), TRANSFORM: transform(496, -300, 256, 56, -200)})
    level.add("EndingSprite", "Ending", {SPRITE: sprite("True1.png"), TRANSFORM: transform(338, -300, 960, 540, -200)})
    level.add("EndingBackground", "Ending", {SPRITE: sprite("EndingBackground.png", a=0),
                                             TRANSFORM: transform(338, -300, 1400, 800, -200)})
    level.add("Camera", "Camera", {TRANSFORM: transform(338, -300, 1, 1), CAMERA: "0;0;0;0;0;"})
    level.trigger("Ending", "Ending", 338, -380, 160, 140, GAMEPLAY_ENDING)
    level.souls([(-700, -300), (900, -300)])
    return level


# ---------------------------------------------------------------- the three soul levels

def common_start(level, theme, music, ambience, start, horizon):
    level.backdrop(theme, horizon)
    level.music(music, ambience)
    level.player(*start)
    level.hud(*start)


def world_ends(level, theme, left, right, top):
    """Walls at both ends of the main ground, as high as the camera bounds: the world has
    no edge to fall off."""
    height = level.bounds[3] - top + 400
    for name, x in (("Edge Left", left - 40), ("Edge Right", right + 40)):
        level.solid(name, x, top + height / 2, 80, height, "Wall%s.png" % theme, tag="Wall")


def crystal_caverns():
    """Level 15. Start low on the left; a mole tunnels through the crystal wall, flying
    beetles of alternating worlds carry the character to the high shelf, flowers set lifts
    going, and the upper route (the I key's spot) leads back towards the start."""
    theme = "Crystal"
    level = Level("Level 15.json", (-2300, -700, 2900, 1100), (-1950, -350))
    common_start(level, theme, "MusicCrystal.ogg", "AmbienceCave.ogg", (-1950, -350), -500)
    level.ground(-2200, -900, -450, theme)
    level.checkpoint(-1750, -450)
    # Stairs up to the O key's ledge (-1565, 440).
    for x, top in ((-1300, -280), (-1560, -110), (-1300, 60), (-1565, 380)):
        level.ledge(x, top, 260, theme)
    level.souls([(-1300, -180), (-1560, -10), (-1300, 160), (-1565, 520)])
    level.flicker_light(-1565, 500, (0.6, 0.9, 1.0))
    # From the O ledge a lift rises to the upper route; the flower beside it starts it.
    level.flower(-1420, 380)
    level.moving_platform(-1200, 400, [(-1200, 400), (-1200, 760)], patrolling=False)
    level.ground(-1000, 700, 780, theme, depth=120)
    level.souls([(-800, 880), (-555, 960), (-300, 880), (200, 900), (600, 880)])
    level.add("Wisp", "Creature", {SPRITE: sprite("ShadowWisp.png"), RIGIDBODY: rigidbody(False, 0.0),
                                   TRANSFORM: transform(300, 880, 70, 70, 6), LOGIC: logic(FINDER, (CHASE, IDLE)),
                                   STATS: stats(speed=1.0), ANIMATION: animation(4, 0.12)})
    # The lower route: a pit of crystals, then the mole's wall.
    level.pit(-900, -700, -450, theme)
    level.ground(-700, 1500, -450, theme)
    level.soul(-800, -300)
    level.checkpoint(-550, -450)
    level.creature("Mole", "CrystalMole.png", 4, -350, -390, 110, 80, CRYSTAL_MOLE, (PATROL_STATE, IDLE),
                   stats(speed=2.0, sight=10, waypoints=[(-350, -390), (450, -390)]), tag="Hitchhike", sound="moledig.ogg",
                   box_state="TRIGGER")
    level.solid("Crystal Wall", 50, -50, 120, 800, "WallCrystal.png", tag="Wall")
    level.souls([(250, -350), (600, -350)])
    level.creature("Crawler", "CrystalCrawler.png", 4, 700, -400, 90, 70, PATROL, (PATROL_STATE, IDLE),
                   stats(speed=0.8, sight=10, waypoints=[(700, -400), (1300, -400)]), tag="Hitchhike",
                   box_state="TRIGGER")
    # Beetles of both worlds fly up to the shelf; ride the one of the other world.
    level.creature("Beetle Up", "CaveBugPush.png", 4, 900, -330, 90, 70, ELEMENT_BEETLE, (PATROL_STATE, IDLE),
                   stats(speed=1.5, sight=15, waypoints=[(900, -330), (900, 250), (1250, 330)]), tag="Hitchhike",
                   sound="beetlebuzz.ogg")
    level.creature("Beetle Across", "CaveBugPush.png", 4, 1650, 330, 90, 70, ELEMENT_BEETLE, (PATROL_STATE, IDLE),
                   stats(speed=1.5, sight=15, waypoints=[(1650, 330), (2300, 330)]), tag="Hitchhike",
                   sound="beetlebuzz.ogg")
    level.ledge(1350, 280, 400, theme)
    level.souls([(1250, 400), (1450, 400), (2000, 450)])
    level.checkpoint(1450, 280)
    # Light and dark stepping stones over the last pit.
    level.pit(1500, 2000, -450, theme)
    for i, x in enumerate((1580, 1760, 1940)):
        level.ledge(x, -420 + i * 30, 140, theme, layer=LIGHT_LAYER if i % 2 == 0 else DARK_LAYER)
    level.soul(1760, -250)
    level.ground(2000, 2800, -450, theme)
    level.ledge(2400, 330, 300, theme)
    level.soul(2400, 430)
    level.zoom(2300, -350, 100, 200, 1.3)
    level.transition(2650, -450, "Level 16.json")
    world_ends(level, theme, -2200, 2800, -450)
    return level


def amethyst_seas():
    """Level 17. A shore on the left with the I key's spot below the water line; clams open
    and shut the way, a bubble carries the character up, element bubbles of the other world
    cross the open sea, and the O key's spot sits on the far reef."""
    theme = "Sea"
    level = Level("Level 17.json", (-2000, -1500, 2200, 900), (-1700, -1150))
    common_start(level, theme, "MusicSea.ogg", "AmbienceSea.ogg", (-1700, -1150), -1350)
    level.ground(-1900, -200, -1300, theme)
    level.checkpoint(-1450, -1300)
    level.souls([(-1200, -1180), (-650, -1050), (-400, -1180)])
    # Clams shut the passage, then open for a moment.
    for x in (-900, -300):
        level.creature("Clam %d" % x, "CoralClam.png", 5, x, -1240, 140, 120, CORAL_CLAM, (IDLE,), stats())
    level.flicker_light(-900, -1100, (1.0, 0.6, 0.9))
    # The transporter bubble lifts the character from the sea floor to the shelf.
    level.creature("Transporter", "BubbleTransporter.png", 4, 0, -1200, 110, 110, BUBBLE_TRANSPORTER, (PATROL_STATE, IDLE),
                   stats(speed=1.5, sight=15, waypoints=[(0, -1200), (0, -450), (400, -300)]), tag="Hitchhike",
                   box_state="TRIGGER")
    level.ground(-200, 300, -1300, theme)
    # The sea floor goes on under the shelf, up to the pit: the kelp's soul is over it.
    level.ground(300, 880, -1300, theme)
    level.ground(300, 900, -380, theme)
    level.checkpoint(550, -380)
    level.souls([(0, -800), (400, -200), (750, -250)])
    # The jelly drifts above the shelf's walkers' heads.
    level.creature("Jelly", "SeaJelly.png", 4, 650, -150, 80, 80, PATROL, (PATROL_STATE, IDLE),
                   stats(speed=0.6, sight=10, waypoints=[(650, -150), (650, 100)]), tag="Hitchhike")
    # Element bubbles: a light one and a dark one carry across the open sea, each taking
    # a rider of the other world. Both wait at the shelf's edge within a jump's reach; the
    # light one rises to the far reef and sets its rider down on it, the dark one crosses
    # low to the far shore.
    level.pit(900, 1400, -380, theme, bottom=-1300)
    level.creature("Bubble Light", "ElementBubble.png", 4, 950, -250, 100, 100, ELEMENT_BUBBLE, (PATROL_STATE, IDLE),
                   stats(speed=1.2, sight=15, waypoints=[(950, -250), (1150, 0), (1300, 520), (1450, 500)]),
                   tag="Hitchhike", layer=LIGHT_LAYER, box_state="TRIGGER")
    level.creature("Bubble Dark", "ElementBubble.png", 4, 950, -180, 100, 100, ELEMENT_BUBBLE, (PATROL_STATE, IDLE),
                   stats(speed=1.2, sight=15, waypoints=[(950, -180), (1200, -250), (1450, -300)]), tag="Hitchhike",
                   layer=DARK_LAYER, box_state="TRIGGER")
    # One soul on the dark bubble's way, one in the middle of the reef.
    level.souls([(1550, 540), (1200, -250)])
    level.ground(1400, 2100, -380, theme)
    # The far reef: the O key's spot (1535, 500).
    level.ledge(1535, 430, 400, theme)
    level.souls([(1450, 540), (1650, 540)])
    level.checkpoint(1800, -380)
    level.hazard(1550, 1700, -380, theme)
    level.emoji(1300, -250, 100, 200, ["EmojiSurprise.png", "EmojiHappy.png"])
    level.zoom(1200, 300, 200, 200, 1.3, with_exit=True)
    level.add("Kelp", "Foreground", {SPRITE: sprite("SeaFront.png"), RIGIDBODY: rigidbody(),
                                     TRANSFORM: transform(500, -1150, 600, 340, 30), BOX: box("TRIGGER"),
                                     COLLIDER: collider(), LOGIC: logic(DISAPPEAR), STATS: stats(), FADE: "2;0;"})
    level.soul(500, -1150)
    level.transition(2000, -380, "Level 16.json")
    world_ends(level, theme, -1900, 2100, -380)
    return level


def verdant_forest():
    """Level 18. The forest floor (the I key's spot) with pillbugs to ride down, breakable
    trunks that a ridden creature smashes, moving lifts of both worlds, and the canopy
    (the O key's spot) high on the left."""
    theme = "Forest"
    level = Level("Level 18.json", (-1900, -1500, 2300, 1300), (-1700, -1150))
    common_start(level, theme, "MusicForest.ogg", "AmbienceForest.ogg", (-1700, -1150), -1350)
    level.ground(-1850, 2200, -1300, theme)
    level.checkpoint(-1400, -1300)
    level.souls([(-1200, -1180), (-650, -1050), (-300, -1180)])
    # A trunk blocks the floor; a ridden crawler breaks it.
    level.creature("Crawler", "ForestBeetle.png", 4, -1000, -1250, 90, 70, PATROL, (PATROL_STATE, IDLE),
                   stats(speed=1.0, sight=10, waypoints=[(-1000, -1250), (-100, -1250)]), tag="Hitchhike",
                   box_state="TRIGGER")
    level.trigger("Trunk", "Breakable", -200, -1180, 70, 240, BREAKABLE, texture="VegetationBreakable.png", alpha=1,
                  extra={BOX: box("AWAKE")})
    level.souls([(100, -1180), (400, -1000)])
    level.checkpoint(300, -1300)
    # Lifts: a flower starts each one, in entity order.
    level.flower(600, -1300)
    level.moving_platform(800, -1260, [(800, -1260), (800, -500)], patrolling=False)
    level.flower(1100, -1300)
    level.moving_platform(1300, -1260, [(1300, -1260), (1300, -200)], patrolling=False, layer=DARK_LAYER)
    # Branches up to the first bough: a flower-started lift turns into a trigger and carries
    # nobody, so the climb is a jump and a teleport per branch.
    level.ledge(560, -1000, 220, theme)
    level.ledge(350, -730, 220, theme)
    level.ledge(1000, -460, 400, theme)
    level.ledge(1500, -160, 500, theme)
    level.souls([(1000, -350), (1500, -50), (1300, -700)])
    level.checkpoint(1600, -160)
    level.ledge(1200, 40, 300, theme)
    level.ledge(700, 250, 300, theme)
    level.ledge(200, 450, 300, theme)
    level.ledge(-300, 650, 300, theme)
    level.souls([(700, 350), (200, 550), (-300, 750)])
    # Pillbugs cling to the branches' tips; ridden, they curl up and drop to the forest floor
    # (they land only on "Ground", so nothing but the floor lies under them), a quick way down.
    for name, tip, top in (("Pillbug", 50, 450), ("Pillbug 2", -450, 650)):
        level.creature(name, "VegetationPillbug.png", 4, tip - 46, top + 35, 90, 70, PILLBUG, (IDLE,), stats(),
                       tag="Hitchhike", gravity=1.0)
    level.add("Wisp", "Creature", {SPRITE: sprite("ShadowWisp.png"), RIGIDBODY: rigidbody(False, 0.0),
                                   TRANSFORM: transform(200, 600, 70, 70, 6), LOGIC: logic(FINDER, (CHASE, IDLE)),
                                   STATS: stats(speed=0.8), ANIMATION: animation(4, 0.12)})
    # The canopy: the O key's spot (-865, 950).
    level.ledge(-865, 880, 400, theme)
    level.souls([(-950, 1000), (-780, 1000)])
    level.hazard(-1100, -1000, 880, theme)
    level.emoji(-700, 960, 100, 160, ["EmojiHeart.png"])
    level.zoom(-865, 950, 300, 200, 1.3)
    level.transition(-1500, 880, "Level 16.json")
    level.ledge(-1500, 880, 200, theme)
    level.hazard(1700, 2100, -1300, theme)
    world_ends(level, theme, -1850, 2200, -1300)
    return level


def screens():
    return [
        screen("Level 19.json", "ScreenTrueEnding.png", "Level 20.json", 20, "Sorvane_Ending.ogg"),
        screen("Level 27.json", "ScreenSomiEnding.png", "Level 20.json", 15, "Sorvane_Normal_Ending.ogg"),
        screen("Level 28.json", "ScreenKaviEnding.png", "Level 20.json", 15, "Sorvane_Normal_Ending.ogg"),
        screen("Level 30.json", "Credits.png", "Level 20.json", 20, "MusicTitle.ogg"),
    ]


GAME_ORDER = ["Level 1.json", "Level 10.json", "Level 16.json", "Level 15.json", "Level 17.json", "Level 18.json",
              "Level 19.json", "Level 20.json", "Level 27.json", "Level 28.json", "Level 30.json"]


# The part each level plays in the game's flow (game/LevelRoles.h reads it).
LEVEL_ROLES = {
    "Title": "Level 1.json",
    "MainMenu": "Level 20.json",
    "FirstLevel": "Level 10.json",
    "Hub": "Level 16.json",
    "HubEntries": [
        {"From": "Level 15.json", "Character": [1670, -290], "Camera": [1470, -290]},
        {"From": "Level 17.json", "Character": [-1050, -400], "Camera": [-850, -400]},
        {"From": "Level 18.json", "Character": [-40, -400], "Camera": [-40, -500]},
    ],
    "HubSlots": [{"Level": 17, "Tag": "slots1"}, {"Level": 18, "Tag": "slots2"}, {"Level": 15, "Tag": "slots3"}],
    "MenuLevels": ["Level 1.json", "Level 20.json", "Level 19.json", "Level 27.json", "Level 28.json", "Level 30.json"],
    "TrueEndingScreen": "Level 19.json",
    "KaviEndingScreen": "Level 28.json",
    "SomiEndingScreen": "Level 27.json",
    "DebugSpotsI": [
        {"Level": "Level 10.json", "Position": [2130, 300]},
        {"Level": "Level 15.json", "Position": [-555, 850]},
        {"Level": "Level 17.json", "Position": [-650, -1175]},
        {"Level": "Level 18.json", "Position": [-650, -1175]},
    ],
    "DebugSpotsO": [
        {"Level": "Level 10.json", "Position": [-3583, 672]},
        {"Level": "Level 15.json", "Position": [-1565, 440]},
        {"Level": "Level 18.json", "Position": [-865, 950]},
        {"Level": "Level 17.json", "Position": [1535, 500]},
    ],
}


def write_json(name, value):
    path = os.path.join("Resources", name)
    with open(path + ".tmp", "w") as f:
        f.write(json.dumps(value, indent=4))
    os.replace(path + ".tmp", path)


def main():
    os.makedirs(LEVELS, exist_ok=True)
    levels = [title(), first_level(), hub(), crystal_caverns(), amethyst_seas(), verdant_forest(), main_menu()] + screens()
    for level in levels:
        level.write()
    assert sorted(l.name for l in levels) == sorted(GAME_ORDER)
    write_json("Levels.json", {"Files": "".join(name + ";" for name in GAME_ORDER)})
    write_json("LevelRoles.json", LEVEL_ROLES)
    used = set()
    for level in levels:
        for entity in level.entities:
            if LOGIC in entity[2]:
                used.add(int(entity[2][LOGIC].split(";")[0]))
    for level in levels:
        count = sum(1 for e in level.entities if e[3] & (1 << SOUL))
        if count:
            print("%s: %d souls, %d entities" % (level.name, count, len(level.entities)))
    print("scripted types used: %d of 39: %s" % (len(used - {STATIC}), sorted(used)))


if __name__ == "__main__":
    main()
