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

// Flips the vsync setting (F6), which the settings keeper applies and saves.
void ToggleVsync();
// The settings keeper's window hook: full screen or a window, and the swap interval for vsync
// (when the driver cannot switch, only appState.vsyncEnabled changes). A new window is
// placed and given its interval on the first call.
void ApplyWindowSettings(bool fullScreen, bool vsync);

}  // namespace Vantor
