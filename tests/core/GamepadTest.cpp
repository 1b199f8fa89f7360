// The gamepad holds the keys the keyboard and mouse would, and its right stick aims.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Gamepad.h"
#include "engine/core/InputManager.h"

using namespace Vantor;

namespace {

// A scripted device whose buttons and axes the tests set directly. Its keyboard half reports
// nothing, so a key found held can only come from the pad. Indexes are not checked, so the two
// COUNT values must never be used as one.
class Pad : public InputDevice {
public:
    bool IsKeyDown(int) const override { return false; }
    glm::vec2 CursorPosition() const override { return {0.f, 0.f}; }
    bool IsPadButtonDown(int button) const override { return buttons[button]; }
    float PadAxisValue(int axis) const override { return axes[axis]; }
    std::array<bool, PAD_BUTTON_COUNT> buttons{};
    std::array<float, PAD_AXIS_COUNT> axes{};
};

TEST(Gamepad, ButtonsAndAxesHoldTheirKeys) {
    struct Case {
        const char* what;
        int button;  // PAD_BUTTON_COUNT: none
        int axis;    // PAD_AXIS_COUNT: none
        float value;
        int key;
    };
    const Case cases[] = {
        {"stick left runs left", PAD_BUTTON_COUNT, PAD_LEFT_X, -0.8f, KEY_A},
        {"stick right runs right", PAD_BUTTON_COUNT, PAD_LEFT_X, 0.8f, KEY_D},
        {"d-pad left", PAD_DPAD_LEFT, PAD_AXIS_COUNT, 0.f, KEY_A},
        {"d-pad right", PAD_DPAD_RIGHT, PAD_AXIS_COUNT, 0.f, KEY_D},
        {"d-pad up moves the menus' marker up", PAD_DPAD_UP, PAD_AXIS_COUNT, 0.f, KEY_UP},
        {"d-pad down moves it down", PAD_DPAD_DOWN, PAD_AXIS_COUNT, 0.f, KEY_DOWN},
        {"south jumps", PAD_SOUTH, PAD_AXIS_COUNT, 0.f, KEY_SPACE},
        {"right trigger is the left button", PAD_BUTTON_COUNT, PAD_RIGHT_TRIGGER, 1.f, KEY_LMB},
        {"left trigger is the right button", PAD_BUTTON_COUNT, PAD_LEFT_TRIGGER, 1.f, KEY_RMB},
        {"start pauses", PAD_START, PAD_AXIS_COUNT, 0.f, KEY_ESCAPE},
    };
    for (const Case& c : cases) {
        Pad pad;
        // A new pad per row keeps earlier presses out, and the check at rest shows that the press
        // below is what makes the key held.
        EXPECT_FALSE(PadHoldsKey(pad, c.key)) << c.what << " (at rest)";
        if (c.button != PAD_BUTTON_COUNT) pad.buttons[c.button] = true;
        if (c.axis != PAD_AXIS_COUNT) pad.axes[c.axis] = c.value;
        EXPECT_TRUE(PadHoldsKey(pad, c.key)) << c.what;
        // One control must not hold a second key as well. KEY_UP and KEY_DOWN are not in this
        // list, so their rows are checked only against the other keys.
        for (int other : {KEY_A, KEY_D, KEY_SPACE, KEY_LMB, KEY_RMB, KEY_ESCAPE})
            if (other != c.key) EXPECT_FALSE(PadHoldsKey(pad, other)) << c.what << " holds key " << other;
    }
}

TEST(Gamepad, SticksAndTriggersNeedHalfTheirTravel) {
    Pad pad;
    pad.axes[PAD_LEFT_X] = 0.4f;
    // Exactly half is still not enough: the trigger has to go past 0.5.
    pad.axes[PAD_RIGHT_TRIGGER] = 0.5f;
    EXPECT_FALSE(PadHoldsKey(pad, KEY_D));
    EXPECT_FALSE(PadHoldsKey(pad, KEY_LMB));
}

TEST(Gamepad, TheRightStickAimsBeyondItsDeadZone) {
    Pad pad;
    // The stick is about 0.22 from its centre here, which is inside the dead zone, so there is no
    // aim at all rather than a zero vector.
    pad.axes[PAD_RIGHT_X] = 0.2f;
    pad.axes[PAD_RIGHT_Y] = 0.1f;
    EXPECT_FALSE(PadAim(pad).has_value());
    pad.axes[PAD_RIGHT_X] = 0.f;
    pad.axes[PAD_RIGHT_Y] = -0.6f;
    const auto aim = PadAim(pad);
    ASSERT_TRUE(aim.has_value());
    EXPECT_FLOAT_EQ(aim->x, 0.f);
    // The aim is a direction of length one: (0, -0.6) comes back as (0, -1).
    EXPECT_FLOAT_EQ(aim->y, -1.f);
}

TEST(Gamepad, TheInputManagerTurnsPadButtonsIntoKeyEvents) {
    Pad pad;
    InputManager input;
    input.Init();
    input.SetDevice(&pad);
    // The manager freezes its keys while the window has no focus, so without this line the press
    // would go unseen.
    appState.windowFocused = true;
    pad.buttons[PAD_SOUTH] = true;
    input.Update();
    EXPECT_TRUE(input.IsTriggered(KEY_SPACE));
    pad.buttons[PAD_SOUTH] = false;
    // The release is found by comparing with the previous Update, so the press must have gone
    // through an Update of its own first.
    input.Update();
    EXPECT_TRUE(input.IsReleased(KEY_SPACE));
}

}  // namespace
