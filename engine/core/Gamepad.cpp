/*
 * Translates the pad's present state into game keys and an aim direction. Nothing is kept between
 * calls, so telling a new press from a held one is left to the caller.
 */
#include "Gamepad.h"

#include <glm/geometric.hpp>

#include "KeyCodes.h"

namespace Vantor {

bool PadHoldsKey(const InputDevice& device, int key) {
    switch (key) {
    case KEY_A:
        // Both comparisons are strict: a stick at exactly -0.5 does not run, at -0.6 it does.
        return device.PadAxisValue(PAD_LEFT_X) < -PAD_PRESS_THRESHOLD || device.IsPadButtonDown(PAD_DPAD_LEFT);
    case KEY_D:
        return device.PadAxisValue(PAD_LEFT_X) > PAD_PRESS_THRESHOLD || device.IsPadButtonDown(PAD_DPAD_RIGHT);
    case KEY_UP: return device.IsPadButtonDown(PAD_DPAD_UP);
    case KEY_DOWN: return device.IsPadButtonDown(PAD_DPAD_DOWN);
    case KEY_SPACE: return device.IsPadButtonDown(PAD_SOUTH);
    case KEY_LMB: return device.PadAxisValue(PAD_RIGHT_TRIGGER) > PAD_PRESS_THRESHOLD;
    case KEY_RMB: return device.PadAxisValue(PAD_LEFT_TRIGGER) > PAD_PRESS_THRESHOLD;
    case KEY_ESCAPE: return device.IsPadButtonDown(PAD_START);
    default: return false;
    }
}

std::optional<glm::vec2> PadAim(const InputDevice& device) {
    const glm::vec2 stick{device.PadAxisValue(PAD_RIGHT_X), device.PadAxisValue(PAD_RIGHT_Y)};
    const float length = glm::length(stick);
    // This test also keeps the division below away from a zero length.
    if (length <= PAD_AIM_DEAD_ZONE) return std::nullopt;
    return stick / length;
}

}  // namespace Vantor
