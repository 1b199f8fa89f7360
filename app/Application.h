#pragma once
// The executable's life: start-up, the frame loop and shutdown.
#include "platform/WindowAction.h"

namespace Vantor {

// Runs the game with the given command line; returns the process exit code:
// 0 after a normal end, 1 when the window cannot be made, 2 for a wrong command line or
// input script, 3 when a requested screenshot or dump could not be written.
int RunApplication(int argc, char** argv);
// The same run with its input decided frame by frame by `driver` (no --input then: the
// driver's lines are the script).
class FrameDriver;
int RunApplication(int argc, char** argv, FrameDriver& driver);

// Keeps the run state in step with the window: losing focus stops game time and regaining
// it restarts it; closing ends the frame loop after the current frame.
void ApplyWindowAction(WindowAction action);

// Flips vsyncEnabled and asks the driver for the matching swap interval (F6); when the
// driver cannot switch, only the flag changes.
void ToggleVsync();

}  // namespace Vantor
