// The editor's input stays in the editor (the real executable, --editor --input --dump): while
// the game plays, clicks on the viewport's buttons and on other windows, and keys typed into
// a text box, change nothing of the player; the same clicks and keys on the game's picture do
// reach the game.
//
// Runs on a copy of Resources/ in a temporary folder, on "Level 10.json" (a level with the
// character), in the first-use layout of the 1280 x 720 display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/support/FileText.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LEVEL = "Level 10.json";
constexpr const char* PLAY = "282 57";
constexpr const char* PAUSE = "328 57";
constexpr const char* STOP = "376 57";
constexpr const char* STEP_COUNT = "440 57";
constexpr const char* STEP = "577 57";
constexpr const char* PLAY_WITHOUT_SAVING = "640 57";
constexpr const char* TRANSLATE_RADIO = "273 80";
constexpr const char* NEW_NAME_BOX = "1130 90";
constexpr const char* PICTURE = "760 300";
constexpr int SETTLED = 90;  // frames of play before the character stands still

using Vantor::Testing::ReadAll;

std::string At(int frame) { return std::to_string(frame); }

std::string Click(int frame, const char* point) {
    return At(frame) + " mouse " + point + "\n" + At(frame + 2) + " down LMB\n" + At(frame + 3) + " up LMB\n";
}

std::string Keys(int frame, const std::vector<std::string>& keys) {
    std::string lines;
    for (const std::string& key : keys) {
        lines += At(frame) + " down " + key + "\n" + At(frame + 4) + " up " + key + "\n";
        frame += 6;
    }
    return lines;
}

class EditorInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-input-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    int Run(const std::string& script, int frames, std::vector<std::string> extra) {
        std::ofstream(folder / "input.txt") << script;
        std::vector<std::string> arguments{"--editor", "--frame-time", "0.017", "--input", "input.txt", "--level", LEVEL,
                                           "--frames", std::to_string(frames), "--skip-drawing"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        int exitCode = -1;
        if (!Vantor::Testing::RunGameIn(folder, arguments, exitCode)) return -1;
        errors = ReadAll(folder / "stderr.txt");
        return exitCode;
    }

    // The player's state and the character's record, as one text to compare.
    std::string Player(const std::string& dumpName) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / dumpName).c_str());
        if (!dump.IsObject() || !dump.HasMember("player")) return "no dump " + dumpName;
        const auto& player = dump["player"];
        std::string text;
        for (const char* flag : {"teleportAnimPlaying", "isJumping", "facingLeft", "isDead", "isLight"})
            text += std::string(flag) + "=" + (player[flag].GetBool() ? "1" : "0") + " ";
        text += "charges=" + std::to_string(player["teleportCharges"].GetDouble()) + " ";
        text += "teleports=" + std::to_string(player["teleportCounter"].GetUint64()) + " ";
        const unsigned character = player["controlledEntity"].GetUint();
        for (const auto& entity : dump["entities"].GetArray())
            if (entity["id"].GetUint() == character) text += entity["record"].GetString();
        return text;
    }

    fs::path folder;
    std::string errors;
};

TEST_F(EditorInputTest, ClicksOnTheEditorAndTypingIntoATextBoxChangeNothingOfThePlayer) {
    int frame = SETTLED;
    std::string script = Click(2, PLAY);
    // Every play control, twice where it toggles, and the gizmo's radio button.
    for (const char* button : {PAUSE, PAUSE, STEP, STEP_COUNT, PLAY_WITHOUT_SAVING, TRANSLATE_RADIO}) {
        script += Click(frame, button);
        frame += 8;
    }
    script += Click(frame, NEW_NAME_BOX);
    script += Keys(frame + 6, {"D", "A", "W", "Space", "E", "F", "D"});
    frame += 6 + 7 * 6 + 4;
    ASSERT_EQ(Run(script, frame + 2, {"--dump", At(SETTLED - 2) + ":before.json", "--dump", At(frame) + ":after.json"}),
              0)
        << errors;
    EXPECT_EQ(Player("after.json"), Player("before.json"));

    // The same clicks and keys on the game's picture (the viewport focused) reach the game.
    script = Click(2, PLAY) + Click(SETTLED, PICTURE) + Keys(SETTLED + 6, {"D", "D", "D", "Space"});
    ASSERT_EQ(Run(script, SETTLED + 40, {"--dump", At(SETTLED - 2) + ":before.json", "--dump",
                                         At(SETTLED + 38) + ":after.json"}),
              0)
        << errors;
    EXPECT_NE(Player("after.json"), Player("before.json"));
}

// The Stop button itself: a click on it neither fires a teleport nor leaves one running, and
// the charges are those play started with.
TEST_F(EditorInputTest, StopLeavesThePlayerAsPlayStartedIt) {
    std::string script = Click(2, PLAY) + Click(SETTLED, PICTURE) + Click(SETTLED + 10, STOP);
    ASSERT_EQ(Run(script, SETTLED + 20, {"--dump", "1:start.json", "--dump", At(SETTLED + 18) + ":stopped.json"}), 0)
        << errors;
    rapidjson::Document start, stopped;
    start.Parse(ReadAll(folder / "start.json").c_str());
    stopped.Parse(ReadAll(folder / "stopped.json").c_str());
    ASSERT_TRUE(start.IsObject() && stopped.IsObject());
    EXPECT_FALSE(stopped["running"].GetBool());
    EXPECT_FALSE(stopped["player"]["teleportAnimPlaying"].GetBool());
    EXPECT_EQ(stopped["player"]["teleportCharges"].GetDouble(), start["player"]["teleportCharges"].GetDouble());
}

}  // namespace
