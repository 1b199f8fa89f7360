#pragma once
// Polls the 74 keys once per frame and turns their changes into key events for the
// systems the current run mode chooses.
#include <array>
#include <cstdint>
#include <optional>

#include "Event.h"
#include "InputDevice.h"
#include "KeyBindings.h"
#include "KeyCodes.h"
#include "System.h"

namespace Vantor {

class InputManager : public System {
public:
    InputManager() : System(INPUT_MANAGER) {}

    void Init() override;
    void Update() override;
    void Shutdown() override {}

    // The device polled each frame; without one every key reads as up.
    void SetDevice(const InputDevice* inputDevice) { device = inputDevice; }
    const InputDevice* Device() const { return device; }

    // A key bound to an action holds that action's game key (KeyBindings.h) rather than its
    // own game key; every other key holds itself as well.
    KeyBindings bindings;
    // The keyboard key that went down this frame, by its own code, bindings aside (the
    // lowest code when several did); nothing when none did. For choosing a binding.
    std::optional<int> KeyboardKeyTriggered() const;

    bool IsTriggered(int key) const { return current[key] >= 1 && held[key] == 0; }
    bool IsPressed(int key) const { return current[key] >= 1 && held[key] >= 1; }
    bool IsReleased(int key) const { return current[key] == 0 && held[key] >= 1; }
    bool IsDown(int key) const { return current[key] >= 1; }
    // Whether `key` is the game's to act on: mouse buttons follow gameHasMouse, other keys
    // gameHasKeys. A key that is not the game's reaches only the editor's listeners.
    bool GameOwns(int key) const { return IsMouseButton(key) ? gameHasMouse : gameHasKeys; }
    // IsDown, for game code that polls rather than listens.
    bool GameHolds(int key) const { return IsDown(key) && GameOwns(key); }
    static bool IsMouseButton(int key) { return key == KEY_LMB || key == KEY_RMB || key == KEY_MMB; }

    std::array<std::int32_t, KEY_COUNT> current{};
    std::array<std::int32_t, KEY_COUNT> held{};
    std::array<std::int32_t, MODIFIER_COUNT> modifierCurrent{};
    std::array<std::int32_t, MODIFIER_COUNT> modifierHeld{};
    float clickTimer = 0.f;
    // Set by the editor each frame while it is on (the mouse: the game's picture is hovered and
    // the game runs; the keys: the viewport has the focus, no text box takes them and the game
    // runs); both true without it.
    bool gameHasMouse = true;
    bool gameHasKeys = true;

private:
    void Poll();
    // Whether the device holds `key` as the game sees it: the keyboard through the bindings,
    // or the gamepad.
    bool DeviceHolds(int key) const;
    void DispatchKeyEvents();
    void DispatchPlainEvents(int key);
    void DispatchCombinedEvents(int key, int modifier);
    void DetectDoubleClick();
    void Send(Event& event, bool triggered, int key);

    const InputDevice* device = nullptr;
    std::array<bool, KEY_COUNT> keyboardDown{};
    std::array<bool, KEY_COUNT> keyboardWasDown{};
};

}  // namespace Vantor
