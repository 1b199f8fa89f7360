// Settings last: a scripted run opens Options from the title, lowers the effects volume and
// gives jump another key, and quits through the title's Quit; a second start has both in
// force, and its How to Play screen shows the new key. Automated runs touch the settings only
// with --settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <rapidjson/document.h>

#include "game/Settings.h"
#include "tests/support/FileText.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;
using Vantor::Testing::RunGameIn;

// A click at window pixels (1280 x 720) on frame `frame`.
std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " down LMB\n" + std::to_string(frame + 2) + " up LMB\n";
}

// The title's buttons and the options screen's, in window pixels: a world offset (x, y) from
// the camera is at 640 + x / 1.5625, 360 - y / 1.5625.
constexpr int TITLE_OPTIONS[] = {640, 425}, TITLE_HOW_TO_PLAY[] = {640, 510}, TITLE_QUIT[] = {640, 680};
constexpr int EFFECTS_DOWN[] = {704, 213}, JUMP_ROW[] = {544, 533}, OPTIONS_BACK[] = {640, 667};
constexpr int QUIT_YES[] = {474, 398};

const std::string FIRST_RUN = Click(10, TITLE_OPTIONS[0], TITLE_OPTIONS[1]) + Click(20, EFFECTS_DOWN[0], EFFECTS_DOWN[1]) +
                              Click(24, EFFECTS_DOWN[0], EFFECTS_DOWN[1]) + Click(30, JUMP_ROW[0], JUMP_ROW[1]) +
                              "40 down W\n41 up W\n" + Click(50, OPTIONS_BACK[0], OPTIONS_BACK[1]) +
                              Click(60, TITLE_QUIT[0], TITLE_QUIT[1]) + Click(70, QUIT_YES[0], QUIT_YES[1]);
constexpr int FIRST_RUN_LIMIT = 400;
const std::string SECOND_RUN = Click(10, TITLE_HOW_TO_PLAY[0], TITLE_HOW_TO_PLAY[1]);
constexpr int SECOND_RUN_FRAMES = 30;

bool ParseFile(const fs::path& path, rapidjson::Document& document) {
    document.Parse(ReadAll(path).c_str());
    return !document.HasParseError() && document.IsObject();
}

// The text of the first entity of that name, from its record's "Text{r;g;b;a;TEXT;}".
std::string TextOf(const rapidjson::Document& dump, const std::string& name) {
    for (const auto& entity : dump["entities"].GetArray()) {
        const std::string record = entity["record"].GetString();
        if (record.rfind("Name{" + name + "}", 0) != 0) continue;
        std::size_t at = record.find("Text{");
        if (at == std::string::npos) return "";
        for (int field = 0; field < 4; ++field) at = record.find(';', at) + 1;
        return record.substr(at, record.find(';', at) - at);
    }
    return "";
}

class OptionsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("vantor-options-run-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        // The children inherit these: the player's own settings are never read or written.
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_STATE_HOME");
        settings = folder / "config/vantor/settings.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    void Run(const std::string& script, const std::vector<std::string>& options) {
        std::ofstream(folder / "run.input") << script;
        std::vector<std::string> arguments = {"--input", (folder / "run.input").string(), "--frame-time", "0.017"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        int exitCode = -1;
        ASSERT_TRUE(RunGameIn(folder, arguments, exitCode, std::chrono::minutes(2))) << "the run did not end";
        ASSERT_EQ(exitCode, 0) << ReadAll(folder / "stderr.txt");
    }

    fs::path folder;
    fs::path settings;
};

TEST_F(OptionsRunTest, AVolumeAndAKeyChosenOnTheOptionsScreenAreInForceAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    // Without --settings an automated run changes no file.
    Run(FIRST_RUN, {"--frames", std::to_string(FIRST_RUN_LIMIT)});
    EXPECT_FALSE(fs::exists(settings));

    Run(FIRST_RUN, {"--settings", "--frames", std::to_string(FIRST_RUN_LIMIT), "--dump", "45:chosen.json"});
    EXPECT_NE(ReadAll(folder / "stdout.txt").find("Ran 72 frames"), std::string::npos)
        << "Quit and Yes did not end the run: " << ReadAll(folder / "stdout.txt");
    rapidjson::Document chosen;
    ASSERT_TRUE(ParseFile(folder / "chosen.json", chosen));
    EXPECT_EQ(TextOf(chosen, "EffectsValue"), "80%");
    EXPECT_EQ(TextOf(chosen, "JumpValue"), "W");
    const auto file = Vantor::ParseSettings(ReadAll(settings));
    ASSERT_TRUE(file.settings) << file.message;
    EXPECT_EQ(file.settings->effectsVolume, 80);
    EXPECT_EQ(file.settings->musicVolume, 100);
    EXPECT_EQ(file.settings->keys.KeyOf(Vantor::KeyAction::Jump), Vantor::KEY_W);

    const std::string end = std::to_string(SECOND_RUN_FRAMES - 1);
    Run(SECOND_RUN, {"--settings", "--frames", std::to_string(SECOND_RUN_FRAMES), "--dump", end + ":restarted.json"});
    rapidjson::Document restarted;
    ASSERT_TRUE(ParseFile(folder / "restarted.json", restarted));
    const auto& inForce = restarted["settings"];
    EXPECT_NEAR(inForce["effectsVolume"].GetDouble(), 0.8, 1e-6);
    EXPECT_NEAR(inForce["musicVolume"].GetDouble(), 1.0, 1e-6);
    EXPECT_STREQ(inForce["keys"]["Jump"].GetString(), "W");
    EXPECT_STREQ(inForce["keys"]["RunLeft"].GetString(), "A");
    EXPECT_EQ(TextOf(restarted, "HowToPlayJump"), "W") << "How to Play shows the key in force";
    EXPECT_EQ(TextOf(restarted, "HowToPlayPause"), "Escape");
}

}  // namespace
