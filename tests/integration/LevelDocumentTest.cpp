// The level file is the designer's document: for every level the game lists, through the
// real executable (--editor --input), a save after opening and Stop, and a save after Play,
// 300 frames of play and Stop, write the file's own bytes; Stop gives the player back as the
// level started; a rename in the inspector changes that one entity's record and nothing else.
//
// Each level runs in its own test (ctest runs them side by side) on a copy of Resources/ in
// a temporary folder. No imgui.ini exists there, so the windows take their first-use layout
// on the 1280 x 720 display; the points below are that layout's with Dear ImGui's default font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/support/FileText.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ShippedLevels.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PLAY = "282 57";
constexpr const char* STOP = "376 57";
constexpr const char* PICTURE_CENTRE = "640 300";
// The hierarchy's first entry after the thirteen menu entities made at load: the level's
// first root.
constexpr const char* FIRST_LEVEL_ENTRY = "40 320";
constexpr const char* NEW_NAME_BOX = "1130 90";

using Vantor::Testing::ReadAll;

std::string At(int frame) { return std::to_string(frame); }

std::string Click(int frame, const char* point) {
    return At(frame) + " mouse " + point + "\n" + At(frame + 2) + " down LMB\n" + At(frame + 3) + " up LMB\n";
}

std::string Tap(int frame, const std::string& key) {
    return At(frame) + " down " + key + "\n" + At(frame + 1) + " up " + key + "\n";
}

std::string CtrlS(int frame) { return At(frame) + " down Ctrl\n" + Tap(frame + 1, "S") + At(frame + 3) + " up Ctrl\n"; }

// 300 frames of play from `frame`: running both ways, jumps, teleports aimed at the picture's
// centre and around it, a world switch.
std::string ThreeHundredFramesOfPlay(int frame) {
    std::string lines = At(frame) + " down D\n" + At(frame + 60) + " up D\n";
    lines += Tap(frame + 20, "Space") + Tap(frame + 80, "Space");
    lines += At(frame + 90) + " down A\n" + At(frame + 150) + " up A\n";
    lines += Click(frame + 100, PICTURE_CENTRE) + Click(frame + 140, "760 240") + Click(frame + 200, "520 330");
    lines += At(frame + 170) + " down RMB\n" + At(frame + 171) + " up RMB\n";
    lines += Tap(frame + 230, "Space") + At(frame + 240) + " down D\n" + At(frame + 299) + " up D\n";
    return lines;
}

class LevelDocumentTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-document-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
        original = ReadAll(LevelPath());
        ASSERT_FALSE(original.empty());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path LevelPath() const { return folder / "Resources/Levels" / GetParam(); }

    int Run(const std::string& script, int frames, std::vector<std::string> extra = {}) {
        std::ofstream(folder / "input.txt") << script;
        std::vector<std::string> arguments{"--editor", "--frame-time", "0.017", "--input", "input.txt", "--level",
                                           GetParam(), "--frames", std::to_string(frames), "--skip-drawing"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        int exitCode = -1;
        if (!Vantor::Testing::RunGameIn(folder, arguments, exitCode)) return -1;
        errors = ReadAll(folder / "stderr.txt");
        return exitCode;
    }

    rapidjson::Document Dump(const std::string& name) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / name).c_str());
        return dump;
    }

    std::string Saved() const { return "saved \"" + GetParam() + "\""; }

    fs::path folder;
    std::string original;
    std::string errors;
};

TEST_P(LevelDocumentTest, OpenStopSaveWritesTheSameBytes) {
    ASSERT_EQ(Run(Click(2, STOP) + CtrlS(30), 40), 0) << errors;
    EXPECT_NE(errors.find(Saved()), std::string::npos) << errors;
    EXPECT_EQ(ReadAll(LevelPath()), original);
}

TEST_P(LevelDocumentTest, PlayThenStopRestoresThePlayerAndSaveWritesTheSameBytes) {
    const int stop = 310;
    std::string script = Click(2, PLAY) + ThreeHundredFramesOfPlay(8) + Click(stop, STOP) + CtrlS(stop + 10);
    ASSERT_EQ(Run(script, stop + 20,
                  {"--dump", "7:start.json", "--dump", "200:playing.json", "--dump", At(stop + 8) + ":stopped.json"}),
              0)
        << errors;
    EXPECT_EQ(ReadAll(LevelPath()), original);

    const rapidjson::Document start = Dump("start.json");
    const rapidjson::Document playing = Dump("playing.json");
    const rapidjson::Document stopped = Dump("stopped.json");
    ASSERT_TRUE(start.IsObject() && playing.IsObject() && stopped.IsObject());
    EXPECT_TRUE(start["running"].GetBool()) << "Play started the game";
    EXPECT_TRUE(playing["running"].GetBool());
    EXPECT_FALSE(stopped["running"].GetBool());
    const auto& player = stopped["player"];
    EXPECT_FALSE(player["teleportAnimPlaying"].GetBool());
    EXPECT_EQ(player["teleportCharges"].GetDouble(), start["player"]["teleportCharges"].GetDouble());
    EXPECT_EQ(player["isDead"].GetBool(), start["player"]["isDead"].GetBool());
}

// Only the renamed entity's record differs from the file as it was; every other key keeps
// its value.
TEST_P(LevelDocumentTest, ARenameChangesOnlyThatEntitysRecord) {
    std::string script = Click(2, FIRST_LEVEL_ENTRY) + Click(8, NEW_NAME_BOX) + Tap(14, "Q") + Tap(17, "Enter");
    ASSERT_EQ(Run(script + CtrlS(24), 34), 0) << errors;
    rapidjson::Document before, after;
    before.Parse(original.c_str());
    after.Parse(ReadAll(LevelPath()).c_str());
    ASSERT_TRUE(before.IsObject() && after.IsObject());
    ASSERT_EQ(before.MemberCount(), after.MemberCount());
    std::vector<std::string> changed;
    for (const auto& member : before.GetObject()) {
        const std::string key = member.name.GetString();
        ASSERT_TRUE(after.HasMember(key.c_str())) << key;
        if (after[key.c_str()] != member.value) changed.push_back(key);
    }
    ASSERT_EQ(changed.size(), 1u) << (changed.empty() ? "nothing was renamed" : changed[0] + ", " + changed.back());
    EXPECT_EQ(changed[0].rfind("Entity", 0), 0u) << changed[0];
    EXPECT_EQ(std::string(after[changed[0].c_str()].GetString()).rfind("Name{q}", 0), 0u);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param.substr(0, info.param.rfind('.')))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(ListedLevels, LevelDocumentTest, ::testing::ValuesIn(Vantor::Testing::ListedLevels()),
                         TestName);

}  // namespace
