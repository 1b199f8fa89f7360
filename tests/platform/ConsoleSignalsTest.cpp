/*
 * Raises real signals in the test process and checks the printed text and the running flag that
 * the handlers share with the main loop.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "engine/core/AppState.h"
#include "platform/ConsoleSignals.h"

using namespace Vantor;

TEST(ConsoleSignals, EachSignalPrintsItsTextAndOnlyCloseAndShutdownEndTheLoop) {
    InstallConsoleSignalHandlers(appState.running);
    const struct {
        int signalNumber;
        const char* text;
        bool keepsRunning;
    } cases[] = {
        {SIGINT, "Ctrl-C event\n\n", true},
        {SIGHUP, "Ctrl-Close event\n\n", false},
        {SIGTERM, "Ctrl-Shutdown event\n\n", false},
    };
    for (const auto& row : cases) {
        // Set again for each row, because the close and shutdown rows clear it.
        appState.running = true;
        ::testing::internal::CaptureStdout();
        // raise returns after the handler has run, so both results can be checked at once.
        std::raise(row.signalNumber);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), row.text);
        EXPECT_EQ(appState.running.load(), row.keepsRunning) << row.text;
    }
}

namespace {
void PressCtrlBreak() {
    rlimit noCore{};  // no core file in the working tree
    setrlimit(RLIMIT_CORE, &noCore);
    InstallConsoleSignalHandlers(appState.running);
    std::raise(SIGQUIT);
    // Reached if the signal did not end the process; the normal exit then fails the test.
    std::exit(0);
}
}  // namespace

TEST(ConsoleSignalsDeathTest, CtrlBreakEndsTheProcess) {
    EXPECT_EXIT(PressCtrlBreak(), ::testing::KilledBySignal(SIGQUIT), "");
}
