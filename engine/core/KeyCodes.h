#pragma once
// The engine's own numbering of the 74 keys it polls.
namespace Vantor {

enum KeyCode : int {
    KEY_0 = 0,   // digits 0..9 are 0..9
    KEY_A = 10,  // letters A..Z are 10..35
    KEY_D = 13,
    KEY_M = 22,
    KEY_S = 28,
    KEY_W = 32,
    KEY_Z = 35,
    KEY_LEFT = 36,
    KEY_UP = 37,
    KEY_RIGHT = 38,
    KEY_DOWN = 39,
    KEY_ESCAPE = 40,
    KEY_BACKSPACE = 41,
    KEY_DELETE = 42,
    KEY_TAB = 43,
    KEY_CTRL = 44,
    KEY_SHIFT = 45,
    KEY_ALT = 46,
    KEY_ENTER = 47,
    KEY_SPACE = 48,
    KEY_NUM0 = 49,  // keypad 0..9 are 49..58
    KEY_F1 = 59,    // F1..F11 are 59..69
    KEY_F2 = 60,
    KEY_F3 = 61,
    KEY_F5 = 63,
    KEY_F6 = 64,
    KEY_F8 = 66,
    KEY_F11 = 69,
    KEY_NONE = 70,  // never set
    KEY_LMB = 71,
    KEY_RMB = 72,
    KEY_MMB = 73,
    KEY_COUNT = 74
};

constexpr int MODIFIER_CTRL = 0;
constexpr int MODIFIER_SHIFT = 1;
constexpr int MODIFIER_ALT = 2;
constexpr int MODIFIER_COUNT = 3;

inline constexpr int LetterKey(char letter) { return KEY_A + (letter - 'A'); }
inline constexpr int DigitKey(int digit) { return KEY_0 + digit; }

}  // namespace Vantor
