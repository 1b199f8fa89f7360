#pragma once
// The keyboard keys of the four actions a player may rebind. Gameplay and the menus listen
// for each action's own key (its game key: A, D, Space, Escape); the input manager holds that
// key while the keyboard key bound to the action is held, or while the gamepad holds the game
// key itself (Gamepad.h). The mouse buttons and the gamepad keep their mapping.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "KeyCodes.h"

namespace Vantor {

enum class KeyAction { RunLeft, RunRight, Jump, Pause, Count };

struct KeyActionRow {
    KeyAction action;
    const char* name;   // as settings.json stores it
    const char* label;  // as the screens show it
    int gameKey;        // the key gameplay listens for, and the action's default binding
};

inline constexpr KeyActionRow KEY_ACTIONS[] = {
    {KeyAction::RunLeft, "RunLeft", "Run left", KEY_A},
    {KeyAction::RunRight, "RunRight", "Run right", KEY_D},
    {KeyAction::Jump, "Jump", "Jump", KEY_SPACE},
    {KeyAction::Pause, "Pause", "Pause", KEY_ESCAPE},
};
inline constexpr std::size_t KEY_ACTION_COUNT = static_cast<std::size_t>(KeyAction::Count);
static_assert(std::size(KEY_ACTIONS) == KEY_ACTION_COUNT, "one row per KeyAction");

constexpr const KeyActionRow& KeyActionOf(KeyAction action) { return KEY_ACTIONS[static_cast<std::size_t>(action)]; }

// Letters, digits, the arrows, Space, Enter, Tab, Backspace and Escape. The function keys stay
// the debug keys, the mouse buttons keep their actions, and Shift, Ctrl and Alt stay modifiers
// (a key held with one sends combined events, which gameplay does not take as its keys).
bool IsBindableKey(int key);
// The name settings.json stores and the screens show ("A", "7", "Left", "Space"); nullptr
// for a key that cannot be bound.
const char* KeyName(int key);
// The bindable key of that name (case ignored); nothing for any other text.
std::optional<int> KeyFromName(std::string_view name);

struct KeyBindings {
    // The keyboard key bound to each action, in KeyAction order.
    std::array<int, KEY_ACTION_COUNT> keys = DefaultKeys();

    static constexpr std::array<int, KEY_ACTION_COUNT> DefaultKeys() {
        std::array<int, KEY_ACTION_COUNT> defaults{};
        for (std::size_t i = 0; i < KEY_ACTION_COUNT; ++i) defaults[i] = KEY_ACTIONS[i].gameKey;
        return defaults;
    }
    int KeyOf(KeyAction action) const { return keys[static_cast<std::size_t>(action)]; }
    // Binds `key` (bindable) to `action`. An action that had `key` takes the old key of
    // `action`, so no key ever serves two actions.
    void Bind(KeyAction action, int key);
    // Whether every key is bindable and no two actions share one.
    bool Valid() const;
    // The action whose game key is `gameKey`; nothing for a key no action listens for.
    static std::optional<KeyAction> ActionOfGameKey(int gameKey);

    bool operator==(const KeyBindings&) const = default;
};

}  // namespace Vantor
