#pragma once
// Where key and mouse states come from: the real devices or an input script.
#include <glm/vec2.hpp>

namespace Vantor {

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Whether the key with the engine's key code is down now.
    virtual bool IsKeyDown(int keyCode) const = 0;
    // The cursor in window pixels, origin at the top left.
    virtual glm::vec2 CursorPosition() const = 0;
};

}  // namespace Vantor
