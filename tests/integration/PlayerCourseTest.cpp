// Plays tests/data/player/PlayerCourse.json from the start to the flag with the real executable:
// run, jump the step, teleport across the pit through the soul, run on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "game/MenuControllerSystem.h"
#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;

// The x and y of the Transform record in an entity's text.
bool TransformPosition(const std::string& record, float& x, float& y) {
    const std::size_t at = record.find("Transform{");
    if (at == std::string::npos) return false;
    std::istringstream numbers(record.substr(at + 10));
    char separator = 0;
    return static_cast<bool>(numbers >> x >> separator >> y);
}

// K unlocks the abilities (and keeps the character at the start); D runs, Space jumps the
// step; at the pit's edge the right stick aims straight right and the left button teleports.
const char* const COURSE_SCRIPT =
    "0 down K\n1 up K\n"
    "2 down D\n"
    "20 down Space\n21 up Space\n"
    "60 up D\n"
    "98 axis RightX 1\n"
    "100 down LMB\n101 up LMB\n"
    "102 axis RightX 0\n"
    "130 down D\n175 up D\n";
const char* const COURSE_LEVEL = "Level 30.json";
const char* const COURSE_FRAMES = "260";
const char* const DUMP_FRAME = "259";
// The menus take the first ids of every level; the course's entities follow in file order.
constexpr unsigned FIRST_LEVEL_ENTITY = Vantor::MenuControllerSystem::MADE_AT_LOAD;
constexpr unsigned CHARACTER = FIRST_LEVEL_ENTITY;
constexpr unsigned SOUL = FIRST_LEVEL_ENTITY + 4;

class PlayerCourseTest : public ::testing::Test {
protected:
    // A resource folder of its own: the shipped resources, and the course as its only level,
    // under a numbered name so its souls are tallied under a level number.
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("vantor-course-" + std::to_string(::getpid()));
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(folder / "Resources/Levels");
        for (const char* shared : {"Archetypes", "Assets", "Shaders", "Fonts"})
            fs::create_directory_symlink(source / shared, folder / "Resources" / shared);
        for (const char* file : {"Config.json", "Levels.json", "LevelRoles.json"}) fs::copy_file(source / file, folder / "Resources" / file);
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "tests/data/player/PlayerCourse.json",
                      folder / "Resources/Levels" / COURSE_LEVEL);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the game in the folder; false when it did not end by itself within two minutes.
    bool Run(const std::vector<std::string>& arguments, int& exitCode) {
        return Vantor::Testing::RunGameIn(folder, arguments, exitCode);
    }

    fs::path folder;
};

TEST_F(PlayerCourseTest, TheCharacterReachesTheGoalWithTheSoul) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    std::ofstream(folder / "course.txt") << COURSE_SCRIPT;
    int exitCode = -1;
    const std::vector<std::string> arguments = {"--level", COURSE_LEVEL, "--frames", COURSE_FRAMES, "--frame-time",
                                                "0.017", "--cheats", "--input", "course.txt", "--dump",
                                                std::string(DUMP_FRAME) + ":end.json"};
    ASSERT_TRUE(Run(arguments, exitCode)) << "the run did not end by itself";
    ASSERT_EQ(exitCode, 0) << ReadAll(folder / "stderr.txt");

    rapidjson::Document dump;
    dump.Parse(ReadAll(folder / "end.json").c_str());
    ASSERT_TRUE(dump.IsObject());
    const auto& player = dump["player"];
    EXPECT_EQ(player["controlledEntity"].GetUint(), CHARACTER);
    EXPECT_TRUE(player["abilitiesUnlocked"].GetBool());
    // One teleport was used and the charges refilled on landing; three after-images are owed.
    EXPECT_EQ(player["teleportCharges"].GetFloat(), 3.f);
    EXPECT_EQ(player["teleportCounter"].GetUint64(), 3u);
    // The soul was collected on the way and is gone.
    ASSERT_TRUE(player["soulsByLevel"].HasMember("30"));
    const auto& records = player["soulsByLevel"]["30"];
    ASSERT_EQ(records.Size(), 1u);
    EXPECT_EQ(records[0][0].GetUint(), SOUL);
    EXPECT_TRUE(records[0][1].GetBool());

    bool characterSeen = false;
    for (const auto& entity : dump["entities"].GetArray()) {
        const unsigned id = entity["id"].GetUint();
        EXPECT_NE(id, SOUL) << "the soul is still there";
        if (id != CHARACTER) continue;
        characterSeen = true;
        float x = 0.f, y = 0.f;
        ASSERT_TRUE(TransformPosition(entity["record"].GetString(), x, y)) << entity["record"].GetString();
        EXPECT_GT(x, 580.f) << "the character stopped before the flag";
        EXPECT_NEAR(y, 0.f, 5.f) << "the character is not standing on the far floor";
    }
    EXPECT_TRUE(characterSeen);
}

}  // namespace
