// Progress lasts: a scripted run plays from the title into the Crystal Caverns, gathers souls
// and reaches a checkpoint, and ends; a second start shows Continue on the title, and
// Continue brings back the same level, the same souls and the last checkpoint. Automated
// runs touch the saved game only with --progress.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <rapidjson/document.h>

#include "game/Progress.h"
#include "tests/support/FileText.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;
using Vantor::Testing::RunGameIn;

// The start of the checked-in playthrough: the title, Level 10, the hub, then the caverns
// (entered at frame 1722), where it gathers souls.
const fs::path START_SCRIPT = fs::path(VANTOR_SOURCE_DIR) / "tests/data/playthrough/start.input";
constexpr int FIRST_RUN_FRAMES = 2600;
// The title's Continue button in window pixels (1280 x 720).
constexpr const char* CLICK_CONTINUE = "30 mouse 640 255\n31 down LMB\n32 up LMB\n";
constexpr int SECOND_RUN_FRAMES = 240;

bool ParseFile(const fs::path& path, rapidjson::Document& document) {
    document.Parse(ReadAll(path).c_str());
    return !document.HasParseError() && document.IsObject();
}

// The controlled character's transform position, read from its entity record.
bool DumpPosition(const rapidjson::Document& dump, double& x, double& y) {
    const unsigned character = dump["player"]["controlledEntity"].GetUint();
    for (const auto& entity : dump["entities"].GetArray()) {
        if (entity["id"].GetUint() != character) continue;
        const std::string record = entity["record"].GetString();
        const std::size_t at = record.find("Transform{");
        if (at == std::string::npos) return false;
        std::istringstream fields(record.substr(at + 10));
        char separator = 0;
        return static_cast<bool>(fields >> x >> separator >> y);
    }
    return false;
}

class ProgressRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("vantor-progress-run-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        // The children inherit these: the player's real saved game is never read or written.
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_STATE_HOME");
        saved = folder / "data/vantor/progress.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    void Run(const std::vector<std::string>& arguments) {
        int exitCode = -1;
        ASSERT_TRUE(RunGameIn(folder, arguments, exitCode, std::chrono::minutes(5))) << "the run did not end";
        ASSERT_EQ(exitCode, 0) << ReadAll(folder / "stderr.txt");
    }

    fs::path folder;
    fs::path saved;
};

TEST_F(ProgressRunTest, ContinueBringsBackTheLevelTheSoulsAndTheLastCheckpoint) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const std::string frames = std::to_string(FIRST_RUN_FRAMES);
    const std::string last = std::to_string(FIRST_RUN_FRAMES - 1);

    // Without --progress an automated run leaves the saved game alone.
    Run({"--input", START_SCRIPT.string(), "--frame-time", "0.017", "--frames", frames, "--skip-drawing"});
    EXPECT_FALSE(fs::exists(saved));

    Run({"--progress", "--input", START_SCRIPT.string(), "--frame-time", "0.017", "--frames", frames,
         "--skip-drawing", "--dump", last + ":played.json"});
    rapidjson::Document played;
    ASSERT_TRUE(ParseFile(folder / "played.json", played));
    ASSERT_EQ(played["player"]["currentLevelIndex"].GetInt(), 15) << "the script no longer reaches the caverns";
    const auto file = Vantor::ParseProgress(ReadAll(saved));
    ASSERT_TRUE(file.progress) << file.message;
    EXPECT_EQ(file.progress->level, "Level 15.json");
    ASSERT_TRUE(file.progress->position) << "no checkpoint of the caverns was saved";
    ASSERT_GT(played["player"]["soulsByLevel"]["15"].Size(), 0u);

    const fs::path script = folder / "continue.input";
    std::ofstream(script) << CLICK_CONTINUE;
    const std::string end = std::to_string(SECOND_RUN_FRAMES - 1);
    Run({"--progress", "--input", script.string(), "--frame-time", "0.017", "--frames",
         std::to_string(SECOND_RUN_FRAMES), "--dump", end + ":continued.json"});
    rapidjson::Document continued;
    ASSERT_TRUE(ParseFile(folder / "continued.json", continued));
    const auto& before = played["player"];
    const auto& after = continued["player"];
    EXPECT_EQ(after["currentLevelIndex"].GetInt(), 15);
    EXPECT_EQ(after["soulsByLevel"], before["soulsByLevel"]);
    // The saved checkpoints come back in order; a checkpoint touched again (the character
    // stands at the last one) is added again, as in play.
    const auto& restored = after["checkpoints"];
    ASSERT_GE(restored.Size(), before["checkpoints"].Size());
    for (rapidjson::SizeType i = 0; i < before["checkpoints"].Size(); ++i)
        EXPECT_EQ(restored[i], before["checkpoints"][i]) << "checkpoint " << i;
    EXPECT_EQ(after["abilitiesUnlocked"], before["abilitiesUnlocked"]);
    double x = 0, y = 0;
    ASSERT_TRUE(DumpPosition(continued, x, y));
    // Put at the checkpoint, the character may only have settled onto the ground below it.
    EXPECT_NEAR(x, file.progress->position->x, 1.0);
    EXPECT_NEAR(y, file.progress->position->y, 120.0);
    EXPECT_LE(y, file.progress->position->y + 1.0);
}

// A kill -9 in the middle of play loses at most what came after the last save: the file on
// disk is always a whole progress file.
TEST_F(ProgressRunTest, AKilledGameLeavesAWholeFile) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        if (!std::freopen((folder / "stdout.txt").c_str(), "w", stdout) ||
            !std::freopen((folder / "stderr.txt").c_str(), "w", stderr) || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const std::string script = START_SCRIPT.string();
        ::execl(VANTOR_EXECUTABLE, VANTOR_EXECUTABLE, "--progress", "--input", script.c_str(), "--frame-time", "0.017",
                "--skip-drawing", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait for a few saves (Level 10, its souls, the hub), then kill the game mid-play.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        text = ReadAll(saved);
        if (text.find("Level 16.json") != std::string::npos || text.find("Level 15.json") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << ReadAll(folder / "stderr.txt");
    const auto file = Vantor::ParseProgress(ReadAll(saved));
    ASSERT_TRUE(file.progress) << file.message;
    EXPECT_TRUE(Vantor::IsPlayLevel(file.progress->level)) << file.progress->level;
}

}  // namespace
