#pragma once
// The executable's life: start-up, the frame loop and shutdown.
namespace Vantor {

// Runs the game with the given command line; returns the process exit code.
int RunApplication(int argc, char** argv);

}  // namespace Vantor
