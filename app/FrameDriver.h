#pragma once
// A program that plays the game from inside the process, deciding each frame's input from
// the world it sees (a planner that writes input scripts). It runs in the executable's own
// frame loop, so what it plays replays the same from the script it writes.
#include <cstdint>

#include "platform/ScriptedInput.h"

namespace Vantor {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Called before frame `frame` reads its input, with the world as the previous frame left
    // it. Lines the driver appends for `frame` or later are played as script lines. Returning
    // false ends the run after the previous frame.
    virtual bool BeforeFrame(std::int64_t frame, ScriptedInput& input) = 0;
};

}  // namespace Vantor
