#pragma once
// Console control from the terminal and the session: SIGINT (Ctrl-C), SIGQUIT (Ctrl-Break),
// SIGHUP (the terminal closed) and SIGTERM (shutdown).
#include <atomic>

namespace Vantor {

// Ctrl-C is reported and otherwise ignored. Ctrl-Break is reported and then ends the process
// the default way. Close and shutdown are reported and clear `running`, so the frame loop
// finishes its frame and shuts down in order.
void InstallConsoleSignalHandlers(std::atomic<bool>& running);

}  // namespace Vantor
