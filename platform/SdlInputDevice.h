#pragma once
// The keyboard and mouse as the window system reports them after the event pump.
#include <bitset>

#include "engine/core/InputDevice.h"
#include "engine/core/KeyCodes.h"

namespace Vantor {

class SdlInputDevice : public InputDevice {
public:
    // Takes a snapshot of the 74 keys and the cursor; call once per frame after the pump.
    void Refresh();

    bool IsKeyDown(int keyCode) const override;
    glm::vec2 CursorPosition() const override { return cursor; }

private:
    std::bitset<KEY_COUNT> down;
    glm::vec2 cursor{0.f, 0.f};
};

}  // namespace Vantor
