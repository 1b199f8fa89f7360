#pragma once
// The keyboard, mouse and first game controller as the window system reports them after
// the event pump. A controller plugged in while the game runs is picked up at the next
// refresh; one pulled out leaves every pad button up and every axis at rest.
#include <array>
#include <bitset>

#include "engine/core/InputDevice.h"
#include "engine/core/KeyCodes.h"

// SDL's controller handle, named without including SDL here.
struct _SDL_GameController;

namespace Vantor {

class SdlInputDevice : public InputDevice {
public:
    SdlInputDevice() = default;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;
    ~SdlInputDevice() override;

    // Takes a snapshot of the 74 keys and the cursor; call once per frame after the pump.
    void Refresh();

    bool IsKeyDown(int keyCode) const override;
    glm::vec2 CursorPosition() const override { return cursor; }
    bool IsPadButtonDown(int button) const override;
    float PadAxisValue(int axis) const override;

private:
    void RefreshPad();

    std::bitset<KEY_COUNT> down;
    glm::vec2 cursor{0.f, 0.f};
    ::_SDL_GameController* pad = nullptr;
    std::bitset<PAD_BUTTON_COUNT> padDown;
    std::array<float, PAD_AXIS_COUNT> padAxes{};
};

}  // namespace Vantor
