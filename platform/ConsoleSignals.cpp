#include "ConsoleSignals.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include <unistd.h>


namespace Vantor {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "running is cleared from a signal handler");

// write(2) is async-signal-safe; stdio is not.
void Print(const char* text) {
    const ssize_t ignored = ::write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Cleared by close and shutdown; an atomic<bool> store is safe in a signal handler.
std::atomic<bool>* runningFlag = nullptr;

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
        if (runningFlag) *runningFlag = false;
        break;
    case SIGTERM:
        Print("Ctrl-Shutdown event\n\n");
        if (runningFlag) *runningFlag = false;
        break;
    default:
        break;
    }
}

}  // namespace

void InstallConsoleSignalHandlers(std::atomic<bool>& running) {
    runningFlag = &running;
    struct sigaction action {};
    action.sa_handler = OnConsoleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace Vantor
