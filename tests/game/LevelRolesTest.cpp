// The level roles file: the shipped one reads and says what the game was made with, and a file
// that does not read is refused with a message naming the file (and the key), changing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/LevelRoles.h"

using namespace Vantor;
namespace fs = std::filesystem;

namespace {

// Compares two role sets field by field and returns at the first list that differs in length or
// content. Positions are compared exactly, with no tolerance, which suits a value checked against
// its own earlier copy.
bool SameRoles(const LevelRoles& a, const LevelRoles& b) {
    auto spots = [](const std::vector<LevelSpot>& x, const std::vector<LevelSpot>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].level != y[i].level || x[i].position != y[i].position) return false;
        return true;
    };
    // Both loops below index b by a's count, so unequal lengths have to end the comparison here
    // before b is read past its end.
    if (a.hubEntries.size() != b.hubEntries.size() || a.hubSlots.size() != b.hubSlots.size()) return false;
    for (std::size_t i = 0; i < a.hubEntries.size(); ++i)
        if (a.hubEntries[i].fromLevel != b.hubEntries[i].fromLevel || a.hubEntries[i].character != b.hubEntries[i].character ||
            a.hubEntries[i].camera != b.hubEntries[i].camera)
            return false;
    for (std::size_t i = 0; i < a.hubSlots.size(); ++i)
        if (a.hubSlots[i].level != b.hubSlots[i].level || a.hubSlots[i].tag != b.hubSlots[i].tag) return false;
    return a.title == b.title && a.mainMenu == b.mainMenu && a.firstLevel == b.firstLevel && a.hub == b.hub &&
           a.menuLevels == b.menuLevels && a.trueEndingScreen == b.trueEndingScreen &&
           a.kaviEndingScreen == b.kaviEndingScreen && a.somiEndingScreen == b.somiEndingScreen &&
           spots(a.debugSpotsI, b.debugSpotsI) && spots(a.debugSpotsO, b.debugSpotsO);
}

TEST(LevelRolesTest, TheShippedFileReadsAndHoldsTheGamesRoles) {
    LevelRoles roles;
    std::string error;
    ASSERT_TRUE(LevelRoles::Read((fs::path(VANTOR_SOURCE_DIR) / LEVEL_ROLES_PATH).string(), roles, error)) << error;
    EXPECT_EQ(roles.title, "Level 1.json");
    EXPECT_EQ(roles.mainMenu, "Level 20.json");
    EXPECT_EQ(roles.firstLevel, "Level 10.json");
    EXPECT_EQ(roles.hub, "Level 16.json");
    EXPECT_EQ(roles.trueEndingScreen, "Level 19.json");
    ASSERT_EQ(roles.hubSlots.size(), 3u);
    EXPECT_EQ(roles.hubSlots[0].level, 17);
    EXPECT_EQ(roles.hubSlots[0].tag, "slots1");
    EXPECT_TRUE(roles.IsMenuLevel("Level 1.json"));
    EXPECT_FALSE(roles.IsMenuLevel("Level 10.json"));
    // Stops the test on null, because the next line dereferences the same lookup.
    ASSERT_NE(roles.HubEntryFrom("Level 17.json"), nullptr);
    EXPECT_EQ(roles.HubEntryFrom("Level 17.json")->character, glm::vec2(-1050.f, -400.f));
    EXPECT_EQ(roles.HubEntryFrom("Level 10.json"), nullptr);
}

TEST(LevelRolesTest, AFileThatDoesNotReadIsRefusedWithItsReasonAndChangesNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* reason;
    };
    // The raw text of the shipped file, read with whitespace kept so that the exact search below
    // can match it.
    const std::string valid = [] {
        std::ifstream in(fs::path(VANTOR_SOURCE_DIR) / LEVEL_ROLES_PATH);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string wrongEntry = [&] {
        std::string text = valid;
        // The 23 characters are the whole matched text: 8 for the key, colon and space, and 15 for
        // the quoted name. A number takes the place of the string, so the text is still valid JSON
        // but the entry has the wrong form. If the shipped file lacks this text, find gives npos
        // and replace throws std::out_of_range.
        text.replace(text.find("\"From\": \"Level 15.json\""), 23, "\"From\": 15");
        return text;
    }();
    // The last case borrows its text from wrongEntry, which must stay alive and unchanged while
    // the cases run.
    const Case cases[] = {
        {"missing", nullptr, "cannot"},
        {"not JSON", "{\"Title\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "one JSON object"},
        {"a key missing", "{\"Title\": \"Level 1.json\"}", "\"MainMenu\""},
        {"a hub entry of the wrong form", wrongEntry.c_str(), "\"HubEntries\""},
    };
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-roles-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "roles.json";
        // Every case uses the same file name, so what the case before wrote has to go first.
        // Removing a file that does not exist is no error.
        fs::remove(file);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Read opens the file.
        if (c.text) std::ofstream(file) << c.text;
        std::string error;
        LevelRoles roles;
        // Starts from filled roles, so that a refused read which cleared or partly overwrote them
        // would show in the comparison.
        ASSERT_TRUE(LevelRoles::Read((fs::path(VANTOR_SOURCE_DIR) / LEVEL_ROLES_PATH).string(), roles, error)) << error;
        const LevelRoles before = roles;
        EXPECT_FALSE(LevelRoles::Read(file.string(), roles, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(SameRoles(roles, before));
    }
    fs::remove_all(folder);
}

}  // namespace
