/*
 * Maps bindable keys to names and back, and keeps the action bindings free of duplicates. KeyName
 * defines which keys are bindable: IsBindableKey only asks whether it finds a name, and Bind and
 * Valid rely on that answer. A key added to NAMED_KEYS therefore becomes bindable everywhere at
 * once.
 */
#include "KeyBindings.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace Vantor {

namespace {

struct NamedKey {
    int key;
    const char* name;
};

// The bindable keys that are neither letters nor digits.
constexpr NamedKey NAMED_KEYS[] = {
    {KEY_LEFT, "Left"},   {KEY_UP, "Up"},       {KEY_RIGHT, "Right"},   {KEY_DOWN, "Down"},
    {KEY_ESCAPE, "Escape"}, {KEY_BACKSPACE, "Backspace"}, {KEY_TAB, "Tab"}, {KEY_ENTER, "Enter"},
    {KEY_SPACE, "Space"},
};

// "0".."9" and "A".."Z", each its own constant string.
constexpr char SINGLE_NAMES[36][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B",
                                      "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                      "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
// KeyName and KeyFromName index the table by `key - KEY_0`, so its size must match the range of
// codes.
static_assert(KEY_Z - KEY_0 + 1 == std::size(SINGLE_NAMES), "digits then letters, in key order");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // may hold; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const char* KeyName(int key) {
    if (key >= KEY_0 && key <= KEY_Z) return SINGLE_NAMES[key - KEY_0];
    for (const NamedKey& named : NAMED_KEYS)
        if (named.key == key) return named.name;
    return nullptr;
}

bool IsBindableKey(int key) { return KeyName(key) != nullptr; }

std::optional<int> KeyFromName(std::string_view name) {
    for (int key = KEY_0; key <= KEY_Z; ++key)
        if (SameIgnoringCase(name, SINGLE_NAMES[key - KEY_0])) return key;
    for (const NamedKey& named : NAMED_KEYS)
        if (SameIgnoringCase(name, named.name)) return named.key;
    return std::nullopt;
}

void KeyBindings::Bind(KeyAction action, int key) {
    // With NDEBUG the check is gone and an unbindable key would be stored, which Valid then
    // reports.
    assert(IsBindableKey(key) && "only a key IsBindableKey accepts can be bound; check it before calling");
    const std::size_t index = static_cast<std::size_t>(action);
    // The swap must come before the assignment below, while keys[index] still has the old key.
    // From the defaults, binding Jump to A gives RunLeft Space, then Jump A. Binding an action to
    // the key it already has changes nothing.
    for (int& bound : keys)
        if (bound == key) bound = keys[index];
    keys[index] = key;
}

bool KeyBindings::Valid() const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!IsBindableKey(keys[i])) return false;
        // Starting at i + 1 compares each pair once and no key with itself.
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j]) return false;
    }
    return true;
}

std::optional<KeyAction> KeyBindings::ActionOfGameKey(int gameKey) {
    for (const KeyActionRow& row : KEY_ACTIONS)
        if (row.gameKey == gameKey) return row.action;
    return std::nullopt;
}

}  // namespace Vantor
