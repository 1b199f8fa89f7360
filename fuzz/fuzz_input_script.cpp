// The --input script: any text is either refused with the file and line named, or gives
// commands in frame order that can be played through to the end.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "platform/ScriptedInput.h"

using namespace Vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    std::optional<ScriptedInput> script = ScriptedInput::Parse(in, "fuzz.input", error);
    if (!script) {
        if (error.rfind("fuzz.input:", 0) != 0) __builtin_trap();
        return 0;
    }
    const auto& commands = script->Commands();
    for (std::size_t i = 1; i < commands.size(); ++i)
        if (commands[i].frame < commands[i - 1].frame) __builtin_trap();
    // Played frame by frame over the frames that hold commands.
    for (const ScriptedInput::Command& command : commands) {
        script->AdvanceTo(command.frame);
        for (int key = 0; key < KEY_COUNT; ++key) (void)script->IsKeyDown(key);
        for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
            const float value = script->PadAxisValue(axis);
            if (!(value >= -1.f && value <= 1.f)) __builtin_trap();
        }
    }
    // A line added for a frame already played is refused.
    if (!commands.empty() && !script->AppendLine("0 down A")) __builtin_trap();
    return 0;
}
