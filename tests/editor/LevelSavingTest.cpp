// The editor's level saves: refused names, a file changed on disk meanwhile, a scene that
// cannot be stored and a folder that cannot be written all leave the old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/EditorLog.h"
#include "editor/EditorMenus.h"
#include "editor/InspectorWindow.h"
#include "editor/LevelSaving.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/FileText.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

using Vantor::Testing::ReadAll;

// Runs real saves inside a temporary folder that is made the current directory, because the paths
// used here, such as Resources/Levels, are relative to it. The tests put files there with plain
// streams to play the part of another program, then call LevelSaving, NewScene or
// SaveEntityAsPrefab. They judge the outcome by the files' text and by what the console says,
// since a refused save must both leave the disk alone and be reported.
class LevelSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        World().Systems().Mode().Stop();  // editing: a save writes the scene
        folder = fs::path(::testing::TempDir()) / ("vantor-saving-" + std::to_string(::getpid()));
        // Clears whatever an earlier run under the same process id may have left, so every test
        // starts with an empty levels folder.
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources/Levels");
        // Remembered before the switch, as TearDown has to return to it.
        previous = fs::current_path();
        fs::current_path(folder);
        for (const char* name : {"Crate", "Door"}) Make(name);
        // The factory belongs to the one SceneManager shared through Instance(), so its count is
        // set for each test and not carried over.
        SceneManager::Instance().objectFactory.maxEntityCount = 0;
    }
    void TearDown() override {
        // The folder is left before it is deleted, since some systems refuse to remove the current
        // directory.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    Entity Make(const std::string& name) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        world.AddComponent(entity, TransformComponent{});
        world.AddComponent(entity, SaveComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.entity = entity;
        return entity;
    }

    static fs::path Level(const std::string& name) { return fs::path("Resources/Levels") / name; }

    // Searches for a piece of a line, so the tests depend on the telling words and not on the
    // whole message.
    bool ConsoleSays(const std::string& text) const {
        for (const std::string& line : ConsoleLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    fs::path previous;
};

// The first save writes the file and LevelSaving remembers its state. When the file then differs
// from that, the next save is refused with a warning, and saving once more counts as the user's
// consent to overwrite it.
TEST_F(LevelSavingTest, AFileChangedOnDiskIsOverwrittenOnlyByASecondSave) {
    LevelSaving& saving = LevelSaving::Instance();
    SceneManager::Instance().currentLevel = "Level 5.json";
    ASSERT_TRUE(saving.Save("Level 5.json"));
    EXPECT_NE(ReadAll(Level("Level 5.json")).find("Name{Crate}"), std::string::npos);

    std::ofstream(Level("Level 5.json"), std::ios::trunc) << "{\"changed\": \"elsewhere\"}";
    EXPECT_FALSE(saving.Save("Level 5.json"));
    EXPECT_EQ(ReadAll(Level("Level 5.json")), "{\"changed\": \"elsewhere\"}");
    EXPECT_TRUE(ConsoleSays("changed on disk"));

    EXPECT_TRUE(saving.Save("Level 5.json"));
    EXPECT_NE(ReadAll(Level("Level 5.json")).find("Name{Door}"), std::string::npos);
}

// Seen from Resources/Levels, "../Escaped.json" would land in Resources itself, which is why that
// place is checked as well as the levels folder.
TEST_F(LevelSavingTest, NamesThatAreNoFileNamesWriteNothing) {
    for (const char* name : {"", "../Escaped.json", "Sub/Level.json", "a;b.json"}) {
        EXPECT_FALSE(LevelSaving::Instance().Save(name)) << name;
        EXPECT_TRUE(ConsoleSays("cannot save the level")) << name;
    }
    EXPECT_TRUE(fs::is_empty("Resources/Levels"));
    EXPECT_FALSE(fs::exists("Resources/Escaped.json"));
}

// Level 1 is on disk and in the list, Level 2 only on disk. Both numbers are taken, so the two new
// scenes become 3 and 4, and the last one made is the current level.
TEST_F(LevelSavingTest, NewScenesTakeTheNextFreeNumbersAndJoinTheLevelList) {
    SceneManager& scenes = SceneManager::Instance();
    std::ofstream("Resources/Levels.json") << "{\"Files\": \"Level 1.json;\"}";
    std::ofstream(Level("Level 1.json")) << "{\"listed\": true}";
    std::ofstream(Level("Level 2.json")) << "{\"unlisted\": true}";
    scenes.levels = {"Level 1.json"};
    // A count of 0 disagrees with the files present, so the right numbers can only come from
    // looking at which names are taken.
    scenes.levelCount = 0;
    NewScene();
    NewScene();
    EXPECT_EQ(ReadAll(Level("Level 1.json")), "{\"listed\": true}");
    EXPECT_EQ(ReadAll(Level("Level 2.json")), "{\"unlisted\": true}") << "a file on disk is never overwritten";
    EXPECT_TRUE(fs::exists(Level("Level 3.json")));
    EXPECT_TRUE(fs::exists(Level("Level 4.json")));
    EXPECT_EQ(scenes.currentLevel, "Level 4.json");
    // Only the new scenes are appended; Level 2 stays off the list although its file exists.
    EXPECT_NE(ReadAll("Resources/Levels.json").find("Level 1.json;Level 3.json;Level 4.json;"), std::string::npos)
        << ReadAll("Resources/Levels.json");
}

TEST_F(LevelSavingTest, PrefabNamesThatAreNoFileNamesWriteNothing) {
    // SetUp creates only the levels folder, and fs::is_empty throws for a path that does not
    // exist.
    fs::create_directories("Resources/Archetypes");
    const Entity entity = Make("Crate");
    for (const char* name : {"", "../Escaped", "Sub/Crate", "a;b"}) {
        EXPECT_FALSE(SaveEntityAsPrefab(name, entity)) << name;
        EXPECT_TRUE(ConsoleSays("cannot save the prefab")) << name;
    }
    EXPECT_TRUE(fs::is_empty("Resources/Archetypes"));
    // Prefab names are given without an extension, so the escaped file would carry an added .json.
    EXPECT_FALSE(fs::exists("Resources/Escaped.json"));
}

TEST_F(LevelSavingTest, ASceneThatCannotBeStoredLeavesTheOldFileIntact) {
    std::ofstream(Level("Level 6.json")) << "{\"old\": true}";
    // A brace in a name would break the entity record; the fresh file is never started.
    World().GetHierarchyInfo(Make("bad{name")).name = "bad{name";
    SceneManager::Instance().currentLevel = "Level 6.json";
    // The file name is fine here and the scene is at fault, so the console says "could not save"
    // and not the "cannot save the level" used for refused names.
    EXPECT_FALSE(LevelSaving::Instance().Save("Level 6.json"));
    EXPECT_EQ(ReadAll(Level("Level 6.json")), "{\"old\": true}");
    EXPECT_TRUE(ConsoleSays("could not save \"Level 6.json\""));
}

TEST_F(LevelSavingTest, AFolderThatCannotBeWrittenIsReportedNotCrashedOn) {
    // A file where the levels folder should be: no level can be written into it, even as root.
    fs::remove_all("Resources/Levels");
    std::ofstream("Resources/Levels") << "not a folder";
    EXPECT_FALSE(LevelSaving::Instance().Save("Level 7.json"));
    // The file in the way must survive: a save that cleared its path by deleting it would destroy
    // something it never wrote.
    EXPECT_EQ(ReadAll("Resources/Levels"), "not a folder");
    EXPECT_TRUE(ConsoleSays("could not save \"Level 7.json\""));
}

}  // namespace
}  // namespace Vantor
