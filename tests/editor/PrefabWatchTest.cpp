// Prefab files changed on disk while the editor runs: a changed file replaces its prefab, a
// file that no longer reads keeps the prefab as it was and the console says why, and nothing
// is read again while nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/EditorLog.h"
#include "editor/PrefabWatch.h"
#include "game/SceneManager.h"
#include "tests/support/FileText.h"
#include "tests/support/TestWorld.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

// Loads copies of the project's prefab files, overwrites one of them and looks at what PrefabWatch
// makes of it. Check() looks at the folder at once and returns whether a file changed, while
// Update() adds up frame time and looks only when enough has passed. The factory, the console
// lines and the watch are shared between tests, so SetUp empties them, loads the prefabs and
// resets the watch last.
constexpr const char* PREFAB = "CaveMole";

bool ConsoleSays(const std::string& text) {
    for (const std::string& line : ConsoleLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class PrefabWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        folder = fs::path(::testing::TempDir()) / ("vantor-prefabwatch-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources");
        // The tests overwrite a prefab file, so they work on copies and leave the source tree
        // alone.
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources/Archetypes", folder / "Resources/Archetypes");
        previous = fs::current_path();
        fs::current_path(folder);
        // Without this a "did not read" from an earlier test would still be found, and the check
        // for "not yet" would fail.
        ConsoleLines().clear();
        factory().archetypes.clear();
        factory().LoadArchetypes();
        PrefabWatch::Instance().Reset();
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    static ObjectFactory& factory() { return SceneManager::Instance().objectFactory; }
    static fs::path File() { return fs::path("Resources/Archetypes") / (std::string(PREFAB) + ".json"); }

    fs::path folder;
    fs::path previous;
};

TEST_F(PrefabWatchTest, AChangedPrefabIsReadAgainAndABrokenOneKeepsWhatWasRead) {
    PrefabWatch& watch = PrefabWatch::Instance();
    ASSERT_EQ(factory().archetypes.count(PREFAB), 1u);
    EXPECT_FALSE(watch.Check()) << "the first look only notes the files";
    EXPECT_FALSE(watch.Check()) << "nothing changed";

    std::string text = Testing::ReadAll(File());
    const auto tag = text.find("Tag{");
    ASSERT_NE(tag, std::string::npos);
    // The 4 skips the characters of "Tag{", so the word lands inside the braces and the rest of
    // the file stays readable.
    text.insert(tag + 4, "Watched");
    std::ofstream(File(), std::ios::trunc) << text;
    EXPECT_TRUE(watch.Check());
    EXPECT_NE(factory().archetypes[PREFAB].entityText.find("Tag{Watched"), std::string::npos);
    EXPECT_TRUE(ConsoleSays("read again: \"CaveMole\""));
    // The change was noted when it was read, so it is not reported twice.
    EXPECT_FALSE(watch.Check());

    // Cut off in the middle of a key, as a file caught half written would be.
    std::ofstream(File(), std::ios::trunc) << "{\"Signature\": 261, \"Ent";
    // True means that a file changed, not that it could be read; the failure shows only in the
    // console.
    EXPECT_TRUE(watch.Check());
    EXPECT_NE(factory().archetypes[PREFAB].entityText.find("Tag{Watched"), std::string::npos) << "kept as it was";
    EXPECT_TRUE(ConsoleSays("did not read")) << "and the console says why";
    EXPECT_TRUE(ConsoleSays("CaveMole.json"));
}

// The watch looks about once a second of frame time, not every frame.
TEST_F(PrefabWatchTest, TheFolderIsLookedAtOnceASecond) {
    PrefabWatch& watch = PrefabWatch::Instance();
    // A whole interval at once makes the first look happen now, so the write below counts as a
    // change.
    watch.Update(PrefabWatch::CHECK_SECONDS);  // notes the files
    std::ofstream(File(), std::ios::trunc) << "{\"broken\": ";
    // 50 frames of 0.017 s make 0.85 s, short of the interval; the 20 further frames bring it to
    // 1.19 s, past it.
    for (int frame = 0; frame < 50; ++frame) watch.Update(0.017f);
    EXPECT_FALSE(ConsoleSays("did not read")) << "not yet";
    for (int frame = 0; frame < 20; ++frame) watch.Update(0.017f);
    EXPECT_TRUE(ConsoleSays("did not read"));
}

}  // namespace
}  // namespace Vantor
