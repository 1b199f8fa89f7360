#pragma once
// Where key, mouse and gamepad states come from: the real devices or an input script.
#include <glm/vec2.hpp>

namespace Vantor {

// Gamepad buttons by position (the south button is A on an Xbox pad, Cross on a PlayStation pad).
enum PadButton : int {
    PAD_SOUTH,
    PAD_EAST,
    PAD_WEST,
    PAD_NORTH,
    PAD_BACK,
    PAD_START,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP,
    PAD_DPAD_DOWN,
    PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
    PAD_BUTTON_COUNT
};

// Gamepad axes: sticks from -1 to 1 with y pointing up, triggers from 0 to 1.
enum PadAxis : int {
    PAD_LEFT_X,
    PAD_LEFT_Y,
    PAD_RIGHT_X,
    PAD_RIGHT_Y,
    PAD_LEFT_TRIGGER,
    PAD_RIGHT_TRIGGER,
    PAD_AXIS_COUNT
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Whether the key with the engine's key code is down now.
    virtual bool IsKeyDown(int keyCode) const = 0;
    // The cursor in window pixels, origin at the top left.
    virtual glm::vec2 CursorPosition() const = 0;
    // The gamepad; a device without one reports every button up and every axis at rest.
    virtual bool IsPadButtonDown(int /*button*/) const { return false; }
    virtual float PadAxisValue(int /*axis*/) const { return 0.f; }
};

}  // namespace Vantor
