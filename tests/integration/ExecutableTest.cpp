// Drives the real executable with the automation options, under the display the test
// command provides.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

// What one finished run left behind. A child that dies from a signal on its own keeps exitCode at
// -1 with timedOut false, so a crash can be told apart from a run that was killed for taking too
// long.
struct Outcome {
    int exitCode = -1;  // -1 when killed or timed out
    bool timedOut = false;
    std::string out;
    std::string err;
};

using Vantor::Testing::ReadAll;

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process get the same path, which works because TearDown empties it
        // between them.
        folder = fs::path(::testing::TempDir()) / ("vantor-run-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The file name is fixed, so a second call in the same test replaces the first script.
    fs::path WriteScript(const std::string& text) {
        const fs::path path = folder / "input.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before any child can read it.
        std::ofstream(path) << text;
        return path;
    }

    // Runs the executable from the temporary folder (so it must find Resources/ by itself),
    // with `unset` removed from its environment; kills it after `timeout`.
    Outcome Run(const std::vector<std::string>& arguments, const std::vector<std::string>& unset = {},
                std::chrono::seconds timeout = std::chrono::seconds(120)) {
        // Both files are reopened with "w" on each call, so a later Run in the same test
        // overwrites them. Earlier results survive because Outcome holds the text itself.
        const fs::path outPath = folder / "stdout.txt";
        const fs::path errPath = folder / "stderr.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            // Removal comes before the additions, so a variable named in both `unset` and
            // `environment` ends up set. The ALSOFT_DRIVERS default goes last and does not
            // overwrite: a test that put "none" in `environment` keeps "none".
            for (const std::string& name : unset) ::unsetenv(name.c_str());
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            ::setenv("ALSOFT_DRIVERS", "null", 0);
            // Redirected descriptors survive execv, so the game writes straight into these files.
            // Setup failures leave with 126 and a failed execv with 127, which keeps both apart
            // from the game codes 0 to 3 expected below. _exit is used so that the forked copy
            // does not run the test program's exit handlers or flush its inherited buffers.
            if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) ::_exit(126);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            // By convention argv[0] is the program itself. The casts are needed because execv
            // takes non-const pointers; they point into `arguments`, which stays alive until the
            // process image is replaced.
            std::vector<char*> argv{const_cast<char*>(VANTOR_EXECUTABLE)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            ::execv(VANTOR_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        Outcome outcome;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // With WNOHANG, waitpid returns 0 while the child is still running, so the loop polls
        // about every 20 ms and ends once the child has been reaped.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                // The blocking waitpid after SIGKILL has already reaped the child, so no zombie
                // remains and nothing more is written to the output files. The flag also keeps the
                // status of the killed child from being read as an exit code.
                outcome.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!outcome.timedOut && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        outcome.out = ReadAll(outPath);
        outcome.err = ReadAll(errPath);
        return outcome;
    }

    // A missing display counts as a failure, not a skip, so a wrongly started test command cannot
    // pass unnoticed.
    static void RequireDisplay() {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    }

    // Working directory of the child as well as the place for its script, captured output and
    // relative dump paths.
    fs::path folder;
    // Variables set in the child's environment, over what it inherits.
    std::vector<std::pair<std::string, std::string>> environment;
};

}  // namespace

TEST_F(ExecutableTest, ScriptedRunOfNFramesEndsWithExitCodeZero) {
    RequireDisplay();
    const fs::path script = WriteScript(
        "# walk right, jump, aim and click\n"
        "0 down D\n"
        "3 down Space\n"
        "4 up Space\n"
        "5 mouse 400 300\n"
        "6 down LMB\n"
        "7 up LMB\n"
        "8 focus off\n"
        "9 focus on\n"
        "10 up D\n");
    const Outcome run = Run({"--frames", "12", "--frame-time", "0.017", "--input", script.string()});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Ran 12 frames"), std::string::npos) << run.out;
}

TEST_F(ExecutableTest, CloseInTheScriptEndsTheRunBeforeTheLastFrame) {
    RequireDisplay();
    // Frames count from 0, so a close in frame 4 gives frames 0 to 4, five in all. The limit of
    // 1000000 makes sure that the script, not the frame count, ends the run.
    const fs::path script = WriteScript("0 down A\n4 close\n");
    const Outcome run = Run({"--frames", "1000000", "--frame-time", "0.017", "--input", script.string()});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The frame in which the window closes still completes.
    EXPECT_NE(run.out.find("Ran 5 frames"), std::string::npos) << run.out;
}

TEST_F(ExecutableTest, DumpsFollowTheScriptAndLandWhereTheGameWasStarted) {
    RequireDisplay();
    const fs::path script = WriteScript("2 focus off\n4 focus on\n");
    // Relative paths: the game moves to the folder holding Resources/, the dumps must not.
    const Outcome run = Run({"--editor", "--frames", "6", "--frame-time", "0.017", "--input", script.string(), "--dump",
                             "3:during.json", "--dump", "5:after.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Focus is off from frame 2 and back from frame 4. The dump of frame 3 therefore falls in the
    // pause with time scale 0, and that of frame 5 after it with 1. Both values are exact as
    // floats, so they can be compared with ==.
    const std::pair<const char*, float> dumps[] = {{"during.json", 0.f}, {"after.json", 1.f}};
    for (const auto& [name, timeScale] : dumps) {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / name).c_str());
        ASSERT_TRUE(dump.IsObject()) << name;
        ASSERT_TRUE(dump.HasMember("timeScale") && dump["timeScale"].IsNumber()) << name;
        EXPECT_EQ(dump["timeScale"].GetFloat(), timeScale) << name;
        ASSERT_TRUE(dump.HasMember("editorEnabled")) << name;
        EXPECT_TRUE(dump["editorEnabled"].IsTrue()) << name;
    }
}

TEST_F(ExecutableTest, AnUnwritableOutputIsAFailureNotASuccess) {
    RequireDisplay();
    // The value is a frame number, a colon and a path. Exit code 3 separates a failed output from
    // bad options (2) and a window that cannot be created (1).
    const Outcome run = Run({"--frames", "2", "--frame-time", "0.017", "--screenshot", "1:/nonexistent/shot.png"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("/nonexistent/shot.png"), std::string::npos) << run.err;
}

TEST_F(ExecutableTest, BadOptionsGiveTheUsageAndExitCodeTwo) {
    // In order: an unknown option, a count that is not a number, a level given as a path out of
    // its folder, a screenshot frame without a path, and an option lacking its value.
    const std::vector<std::vector<std::string>> cases = {
        {"--warp"}, {"--frames", "many"}, {"--level", "../Config.json"}, {"--screenshot", "3"}, {"--frame-time"},
    };
    for (const auto& arguments : cases) {
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << arguments[0] << ": " << run.err;
    }
}

TEST_F(ExecutableTest, HelpListsTheOptionsAndStartsNothing) {
    const Outcome run = Run({"--help"}, {"DISPLAY"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--frame-time"), std::string::npos) << run.out;
}

TEST_F(ExecutableTest, MalformedInputScriptNamesFileAndLineAndExitsTwo) {
    const fs::path script = WriteScript("0 down A\n\n2 jump\n");
    const Outcome run = Run({"--frames", "5", "--input", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(script.string() + ":3:"), std::string::npos) << run.err;
}

TEST_F(ExecutableTest, WithoutADisplayTheWindowCannotBeCreated) {
    // Removing DISPLAY alone would not be enough, since SDL could still choose Wayland or a driver
    // forced through SDL_VIDEODRIVER.
    const Outcome run = Run({"--frames", "3"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("CreateWindow() failed:  Cannot create a window."), std::string::npos) << run.err;
}

// OpenAL Soft with no usable back-end opens no device: the game says so once and runs silent.
TEST_F(ExecutableTest, WithoutASoundDeviceTheGameRunsSilentAfterOneMessage) {
    const std::string message = "Sound: no sound device could be opened; the game runs silent\n";
    environment = {{"ALSOFT_DRIVERS", "none"}};
    const Outcome silent = Run({"--frames", "30", "--frame-time", "0.017"});
    EXPECT_EQ(silent.exitCode, 0) << silent.err;
    EXPECT_NE(silent.out.find("Ran 30 frames"), std::string::npos) << silent.out;
    const std::size_t first = silent.err.find(message);
    EXPECT_NE(first, std::string::npos) << silent.err;
    // Searching again from one past the first match finds a repeated message. If there was no
    // match, npos + 1 wraps to 0 and this check passes, leaving the failure to the expectation
    // above.
    EXPECT_EQ(silent.err.find(message, first + 1), std::string::npos) << silent.err;
    EXPECT_EQ(silent.out.find("FMOD error"), std::string::npos) << silent.out;

    // The "null" back-end opens a device that plays to nowhere, so the game has a device and must
    // not print the message.
    environment = {{"ALSOFT_DRIVERS", "null"}};
    const Outcome heard = Run({"--frames", "30", "--frame-time", "0.017"});
    EXPECT_EQ(heard.exitCode, 0) << heard.err;
    EXPECT_EQ(heard.err.find("Sound:"), std::string::npos) << heard.err;
}

// A plain start prints only what a player needs; --verbose adds the traces and listings
// (the OpenGL version at start, the title music's fade, the force list on a right click).
TEST_F(ExecutableTest, APlainRunPrintsNoTracesAndVerboseDoes) {
    RequireDisplay();
    const fs::path script = WriteScript("5 down RMB\n6 up RMB\n");
    const std::vector<std::string> arguments = {"--frames", "10", "--frame-time", "0.017", "--input", script.string()};
    const Outcome plain = Run(arguments);
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // Equality instead of a search: one extra line of output in a plain run fails the test.
    EXPECT_EQ(plain.out, "Ran 10 frames\n");

    // Both runs share the same script and arguments, so a difference in output comes from
    // --verbose.
    std::vector<std::string> verboseArguments = arguments;
    verboseArguments.push_back("--verbose");
    const Outcome verbose = Run(verboseArguments);
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    // rfind with position 0 can match only at the start, so this requires the OpenGL line to be
    // the very first output.
    EXPECT_EQ(verbose.out.rfind("OpenGL ", 0), 0u) << verbose.out;
    EXPECT_NE(verbose.out.find("\nSize: "), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("\nAUDIO VOLUME"), std::string::npos) << "the title music fades in" << verbose.out;
    EXPECT_NE(verbose.out.find("Ran 10 frames\n"), std::string::npos) << verbose.out;
}
