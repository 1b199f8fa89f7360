/*
 * Turns polled device state into key events once per frame. Each Update folds the last poll into
 * `held`, polls again into `current`, and the pair tells whether a key was just triggered, is
 * still pressed or was just released. The dispatch methods walk the keys, build plain or
 * modifier-combined events, and pass them to Send, which picks the receivers from the run mode and
 * key ownership. Delivery is immediate, so listeners run inside Update and see this frame's
 * counts.
 */
#include "InputManager.h"

#include "AppState.h"
#include "EcsWorld.h"
#include "Gamepad.h"

namespace Vantor {

namespace {
constexpr float DOUBLE_CLICK_TIME = 0.2f;
constexpr int MODIFIER_KEYS[MODIFIER_COUNT] = {KEY_CTRL, KEY_SHIFT, KEY_ALT};

bool IsModifierKey(int key) { return key == KEY_CTRL || key == KEY_SHIFT || key == KEY_ALT; }
}  // namespace

// Leaves the device, the bindings and the ownership flags as they are, so they may be set
// beforehand.
void InputManager::Init() {
    current.fill(0);
    held.fill(0);
    modifierCurrent.fill(0);
    modifierHeld.fill(0);
    clickTimer = 0.f;
    keyboardDown.fill(false);
    keyboardWasDown.fill(false);
    World().SetSystemSignature<InputManager>(Signature{});
}

void InputManager::Update() {
    // Without focus the counts freeze rather than clear: a key let go meanwhile is reported as
    // released on the first focused update.
    if (!appState.windowFocused) return;
    // Must run before `current` is cleared. A key down for three frames has `current` 1 and `held`
    // 0, 1, 2; on the next frame `current` is 0 and `held` 3, which reads as released; one frame
    // later `held` is 0 again.
    for (int k = 0; k < KEY_COUNT; ++k) held[k] = current[k] != 0 ? held[k] + current[k] : 0;
    for (int m = 0; m < MODIFIER_COUNT; ++m) modifierHeld[m] = modifierCurrent[m] != 0 ? modifierHeld[m] + modifierCurrent[m] : 0;
    current.fill(0);
    modifierCurrent.fill(0);
    Poll();
    DispatchKeyEvents();
    DetectDoubleClick();
}

bool InputManager::DeviceHolds(int key) const {
    if (PadHoldsKey(*device, key)) return true;
    // The pad is asked for the game key itself, the keyboard for the bound one. With Jump bound to
    // W, W holds both W and Space, while the Space bar holds nothing.
    const std::optional<KeyAction> action = KeyBindings::ActionOfGameKey(key);
    return device->IsKeyDown(action ? bindings.KeyOf(*action) : key);
}

std::optional<int> InputManager::KeyboardKeyTriggered() const {
    for (int k = 0; k < KEY_COUNT; ++k)
        if (keyboardDown[k] && !keyboardWasDown[k]) return k;
    return std::nullopt;
}

void InputManager::Poll() {
    // Saved before the device test, so losing the device leaves no stale key-down state behind
    // after one more frame.
    keyboardWasDown = keyboardDown;
    keyboardDown.fill(false);
    if (!device) return;
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (k == KEY_NONE) continue;
        keyboardDown[k] = device->IsKeyDown(k);
        if (DeviceHolds(k)) current[k] += 1;
    }
    // Modifiers are taken from `current`, so this has to follow the key loop.
    for (int m = 0; m < MODIFIER_COUNT; ++m)
        if (current[MODIFIER_KEYS[m]]) modifierCurrent[m] += 1;
}

// Receivers by run mode: the player controller hears keys only while playing; the menus and
// the camera hear triggered keys while stopped or paused, pressed and released keys only
// while stopped; physics hears every key event; picking, graphics, debug drawing, audio and
// the editor hear every triggered key. A key the game does not own (GameOwns) reaches only
// the editor, the debug outlines' switch and, while stopped, the editor's picking and camera.
void InputManager::Send(Event& event, bool triggered, int key) {
    static const Receivers EDITOR_TRIGGERED_STOPPED =
        MakeReceivers({PICKING_SYSTEM, DEBUG_DRAW_SYSTEM, CAMERA_SYSTEM, EDITOR_SYSTEM});
    static const Receivers EDITOR_TRIGGERED_RUNNING = MakeReceivers({DEBUG_DRAW_SYSTEM, EDITOR_SYSTEM});
    static const Receivers EDITOR_HELD_STOPPED = MakeReceivers({CAMERA_SYSTEM});
    static const Receivers TRIGGERED_PLAYING = MakeReceivers({PICKING_SYSTEM, PLAYER_CONTROLLER_SYSTEM, PHYSICS_SYSTEM,
                                                              GRAPHICS_SYSTEM, DEBUG_DRAW_SYSTEM, AUDIO_SYSTEM, EDITOR_SYSTEM});
    static const Receivers TRIGGERED_STOPPED_OR_PAUSED =
        MakeReceivers({PICKING_SYSTEM, MENU_CONTROLLER_SYSTEM, PHYSICS_SYSTEM, GRAPHICS_SYSTEM, DEBUG_DRAW_SYSTEM,
                       CAMERA_SYSTEM, AUDIO_SYSTEM, EDITOR_SYSTEM});
    static const Receivers HELD_PLAYING = MakeReceivers({PLAYER_CONTROLLER_SYSTEM, PHYSICS_SYSTEM});
    static const Receivers HELD_PAUSED = MakeReceivers({PHYSICS_SYSTEM});
    static const Receivers HELD_STOPPED = MakeReceivers({MENU_CONTROLLER_SYSTEM, PHYSICS_SYSTEM, CAMERA_SYSTEM});

    const SystemManager& systems = World().Systems();
    const bool playing = systems.Mode().Running() && !systems.Mode().Paused();
    const bool paused = systems.Mode().Running() && systems.Mode().Paused();
    if (!GameOwns(key)) {
        if (triggered)
            event.receivers = systems.Mode().Running() ? EDITOR_TRIGGERED_RUNNING : EDITOR_TRIGGERED_STOPPED;
        else if (systems.Mode().Running())
            return;
        else
            event.receivers = EDITOR_HELD_STOPPED;
    } else if (triggered)
        event.receivers = playing ? TRIGGERED_PLAYING : TRIGGERED_STOPPED_OR_PAUSED;
    else if (playing)
        event.receivers = HELD_PLAYING;
    else
        event.receivers = paused ? HELD_PAUSED : HELD_STOPPED;
    EventDispatcher::Instance().DispatchEvent(event);
}

// The three tests exclude one another, since they differ in whether `current` and `held` are zero.
void InputManager::DispatchPlainEvents(int key) {
    if (IsTriggered(key)) {
        KeyTriggeredEvent event(key);
        Send(event, true, key);
    }
    if (IsReleased(key)) {
        KeyReleaseEvent event(key);
        Send(event, false, key);
    }
    if (IsPressed(key)) {
        KeyPressEvent event(key, current[key]);
        Send(event, false, key);
    }
}

// `modifier` is an index into MODIFIER_KEYS, not a key code.
void InputManager::DispatchCombinedEvents(int key, int modifier) {
    if (IsTriggered(key)) {
        KeyTriggeredCombinedEvent event(key, modifier);
        Send(event, true, key);
    } else if (current[key] > 0) {
        // Triggered was ruled out above, so a nonzero `current` here means the key was already
        // held.
        KeyPressCombinedEvent event(key, current[key], modifier);
        Send(event, false, key);
    } else if (IsReleased(key)) {
        KeyReleasedCombinedEvent event(key, modifier);
        Send(event, false, key);
    }
}

void InputManager::DispatchKeyEvents() {
    const bool anyModifier = modifierCurrent[0] || modifierCurrent[1] || modifierCurrent[2];
    if (!anyModifier) {
        for (int k = 0; k < KEY_COUNT; ++k) DispatchPlainEvents(k);
        return;
    }
    // One event per modifier held: A with Ctrl and Shift down sends two combined events and no
    // plain one. The modifier keys themselves are skipped here and sent as plain events after the
    // others.
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (IsModifierKey(k)) continue;
        for (int m = 0; m < MODIFIER_COUNT; ++m)
            if (modifierCurrent[m]) DispatchCombinedEvents(k, m);
    }
    for (int key : MODIFIER_KEYS) DispatchPlainEvents(key);
}

void InputManager::DetectDoubleClick() {
    // The timer restarts on each frame the button is down, so it measures the gap between letting
    // go and pressing again, not press to press. A gap of 0.15 s counts as a double click, 0.25 s
    // does not. `held` being zero limits the event to the frame of the press.
    clickTimer += frameDelta;
    if (current[KEY_LMB] == 0) return;
    if (held[KEY_LMB] == 0 && clickTimer < DOUBLE_CLICK_TIME && (gameHasMouse || !World().Systems().Mode().Running())) {
        MouseDoubleClickEvent event(KEY_LMB);
        event.receivers = MakeReceivers({PICKING_SYSTEM});
        EventDispatcher::Instance().DispatchEvent(event);
    }
    clickTimer = 0.f;
}

}  // namespace Vantor
