/*
 * Copies SDL's keyboard, mouse and controller state into members, translated from SDL's codes to
 * the engine's key, button and axis numbers. Refresh rebuilds the whole snapshot and ends with
 * RefreshPad, which also opens and closes the controller. The queries read only that snapshot, so
 * their answers stay the same until the next Refresh. SDL updates its keyboard and mouse state
 * while events are pumped, so a Refresh before the pump would see the previous frame's input.
 */
#include "SdlInputDevice.h"

#include <algorithm>

#include <SDL.h>

namespace Vantor {

namespace {

struct ScancodePair {
    SDL_Scancode first;
    SDL_Scancode second;  // SDL_SCANCODE_UNKNOWN when the key has one position only
};

// Letters and digits follow the keyboard layout, as the key's label says; the rest are
// fixed positions. Ctrl, Shift and Alt count on either side.
ScancodePair ScancodesFor(int key) {
    // KEY_0 + 3 becomes SDLK_3, and SDL answers with the position of that key in the current
    // layout. The lookup runs again at every refresh, so a changed layout needs no cache cleared.
    if (key >= KEY_0 && key <= KEY_0 + 9)
        return {SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(SDLK_0 + (key - KEY_0))), SDL_SCANCODE_UNKNOWN};
    if (key >= KEY_A && key <= KEY_Z)
        return {SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(SDLK_a + (key - KEY_A))), SDL_SCANCODE_UNKNOWN};
    if (key >= KEY_NUM0 && key <= KEY_NUM0 + 9) {
        // SDL numbers the keypad 1..9 then 0.
        const int digit = key - KEY_NUM0;
        // Digit 7 gives KP_1 + 6, which is KP_7; digit 0 would land one before KP_1, so it has its
        // own case.
        const auto code = digit == 0 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1);
        return {code, SDL_SCANCODE_UNKNOWN};
    }
    if (key >= KEY_F1 && key <= KEY_F11)
        return {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (key - KEY_F1)), SDL_SCANCODE_UNKNOWN};
    switch (key) {
    case KEY_LEFT: return {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN};
    case KEY_UP: return {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN};
    case KEY_RIGHT: return {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN};
    case KEY_DOWN: return {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN};
    case KEY_ESCAPE: return {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN};
    case KEY_BACKSPACE: return {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN};
    case KEY_DELETE: return {SDL_SCANCODE_DELETE, SDL_SCANCODE_UNKNOWN};
    case KEY_TAB: return {SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN};
    case KEY_CTRL: return {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL};
    case KEY_SHIFT: return {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
    case KEY_ALT: return {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT};
    case KEY_ENTER: return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER};
    case KEY_SPACE: return {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN};
    // Codes without a scancode here, the mouse buttons among them, read as up in the key loop;
    // Refresh fills in the mouse buttons itself.
    default: return {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    }
}

// Indexed by the engine's button number, so the order must follow that numbering. An entry left
// out at the end would become zero, which is SDL's A button.
constexpr SDL_GameControllerButton PAD_BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

constexpr SDL_GameControllerAxis PAD_AXES[PAD_AXIS_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,        SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,  SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

// SDL's sticks point y down; the engine's point y up.
bool FlipsY(int axis) { return axis == PAD_LEFT_Y || axis == PAD_RIGHT_Y; }
// SDL's axes run from -32768 to 32767, so the lowest value divides to about -1.00003; PadAxisValue
// clamps that to -1, or to 1 on a flipped axis.
constexpr float SDL_AXIS_RANGE = 32767.f;

}  // namespace

// SDL_Quit closes every controller itself; closing one after it would free it twice.
SdlInputDevice::~SdlInputDevice() {
    if (pad && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerClose(pad);
}

// The controller subsystem starts on first use; without it (or without a controller) the
// pad stays at rest and the keyboard and mouse work as before.
void SdlInputDevice::RefreshPad() {
    // Cleared first, so that the early returns below leave the pad at rest instead of holding its
    // last state.
    padDown.reset();
    padAxes.fill(0.f);
    // A detached controller is closed before the search, so another one can take over in this same
    // refresh.
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (!pad) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        // The subsystem may have started just now, after this frame's pump, so device state is
        // brought up to date before the first read.
        SDL_GameControllerUpdate();
        for (int index = 0; index < SDL_NumJoysticks() && !pad; ++index)
            if (SDL_IsGameController(index)) pad = SDL_GameControllerOpen(index);
        if (!pad) return;
    }
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
        padDown[button] = SDL_GameControllerGetButton(pad, PAD_BUTTONS[button]) != 0;
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
        const float value = static_cast<float>(SDL_GameControllerGetAxis(pad, PAD_AXES[axis])) / SDL_AXIS_RANGE;
        padAxes[axis] = FlipsY(axis) ? -value : value;
    }
}

void SdlInputDevice::Refresh() {
    int keyCount = 0;
    const Uint8* keyboard = SDL_GetKeyboardState(&keyCount);
    auto isDown = [&](SDL_Scancode code) { return code != SDL_SCANCODE_UNKNOWN && code < keyCount && keyboard[code]; };
    down.reset();
    for (int key = 0; key < KEY_COUNT; ++key) {
        const ScancodePair codes = ScancodesFor(key);
        down[key] = isDown(codes.first) || isDown(codes.second);
    }
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    // Must come after the loop, which writes every entry of down and would overwrite the mouse
    // buttons with false.
    down[KEY_LMB] = (buttons & SDL_BUTTON_LMASK) != 0;
    down[KEY_RMB] = (buttons & SDL_BUTTON_RMASK) != 0;
    down[KEY_MMB] = (buttons & SDL_BUTTON_MMASK) != 0;
    cursor = {static_cast<float>(x), static_cast<float>(y)};
    RefreshPad();
}

bool SdlInputDevice::IsKeyDown(int keyCode) const {
    return keyCode >= 0 && keyCode < KEY_COUNT && keyCode != KEY_NONE && down.test(keyCode);
}

bool SdlInputDevice::IsPadButtonDown(int button) const {
    return button >= 0 && button < PAD_BUTTON_COUNT && padDown.test(button);
}

float SdlInputDevice::PadAxisValue(int axis) const {
    if (axis < 0 || axis >= PAD_AXIS_COUNT) return 0.f;
    return std::clamp(padAxes[axis], -1.f, 1.f);
}

}  // namespace Vantor
