#pragma once
// Key, mouse, gamepad and window input read from a script instead of the devices, for
// automated runs. One command a line:
//   FRAME down KEY | FRAME up KEY | FRAME mouse X Y | FRAME focus off|on | FRAME close
//   FRAME pad down BUTTON | FRAME pad up BUTTON | FRAME axis AXIS VALUE
// where FRAME counts from 0 and "#" starts a comment. A key or button stays down from its
// down frame until its up frame, an axis keeps its value until the next axis line for it;
// the polls of frame F see every line of frames up to F.
#include <array>
#include <bitset>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputDevice.h"
#include "engine/core/KeyCodes.h"
#include "platform/WindowAction.h"

namespace Vantor {

// The engine key code for a script key name ("A", "Space", "F6", "LMB", ...; letters in
// any case), or nothing for an unknown name.
std::optional<int> KeyCodeFromName(std::string_view name);
// The gamepad button ("South", "Start", "DpadLeft", ...) or axis ("LeftX", "RightTrigger",
// ...) for a script name, in any case, or nothing for an unknown name.
std::optional<int> PadButtonFromName(std::string_view name);
std::optional<int> PadAxisFromName(std::string_view name);

class ScriptedInput : public InputDevice {
public:
    struct Command {
        enum class Kind { Down, Up, Mouse, FocusOff, FocusOn, Close, PadDown, PadUp, Axis };
        std::int64_t frame = 0;
        Kind kind = Kind::Down;
        int key = KEY_NONE;  // the key, pad button or pad axis
        glm::vec2 position{0.f, 0.f};
        float value = 0.f;  // an axis value
    };

    // Parses a whole script. On the first bad line returns nothing and sets `error` to
    // "<sourceName>:<line>: <what is wrong>".
    static std::optional<ScriptedInput> Parse(std::istream& in, const std::string& sourceName, std::string& error);
    static std::optional<ScriptedInput> Load(const std::string& path, std::string& error);

    // Adds one script line while the script runs, as a planner that decides each frame's
    // input does. Returns an error text for a bad line or one of a frame already applied.
    std::optional<std::string> AppendLine(std::string_view line);

    // Applies every command of the frames up to `frame` not applied yet, and returns the
    // window actions among them (focus, close, and F11 going down).
    std::vector<WindowAction> AdvanceTo(std::int64_t frame);

    bool IsKeyDown(int keyCode) const override;
    glm::vec2 CursorPosition() const override { return cursor; }
    bool IsPadButtonDown(int button) const override;
    float PadAxisValue(int axis) const override;

    const std::vector<Command>& Commands() const { return commands; }

private:
    WindowAction Apply(const Command& command);

    std::vector<Command> commands;  // in frame order, lines of one frame in file order
    std::size_t nextCommand = 0;
    std::int64_t advancedTo = -1;  // the last frame AdvanceTo reached
    std::bitset<KEY_COUNT> down;
    glm::vec2 cursor{0.f, 0.f};
    std::bitset<PAD_BUTTON_COUNT> padDown;
    std::array<float, PAD_AXIS_COUNT> padAxes{};
};

}  // namespace Vantor
