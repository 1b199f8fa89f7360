#include "ConsoleSignals.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

#include "engine/core/AppState.h"

namespace Vantor {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "running is cleared from a signal handler");

// write(2) is async-signal-safe; stdio is not.
void Print(const char* text) {
    const ssize_t ignored = ::write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

void OnConsoleSignal(int signalNumber) {
    switch (signalNumber) {
    case SIGINT:
        Print("Ctrl-C event\n\n");
        break;
    case SIGQUIT:
        // Not handled here: the default action ends the process once this handler returns.
        Print("Ctrl-Break event\n\n");
        std::signal(SIGQUIT, SIG_DFL);
        std::raise(SIGQUIT);
        break;
    case SIGHUP:
        Print("Ctrl-Close event\n\n");
        appState.running = false;
        break;
    case SIGTERM:
        Print("Ctrl-Shutdown event\n\n");
        appState.running = false;
        break;
    default:
        break;
    }
}

}  // namespace

void InstallConsoleSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnConsoleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace Vantor
