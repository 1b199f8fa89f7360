// The saved progress: its file's text both ways, the refusal of every kind of bad file, the
// setting aside of a refused file, and when the keeper saves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/PlayerStatus.h"
#include "game/Progress.h"
#include "game/SceneManager.h"
#include "tests/support/FileText.h"

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;

// The bad-file cases below edit this progress as text, so its values double as search strings:
// "40,", "0.5,", "65534" and level 17 must stay findable in the written form. Change a value here
// and the matching SampleWith call has to change too.
SavedProgress Sample() {
    SavedProgress progress;
    progress.level = "Level 15.json";
    progress.position = glm::vec2{0.5f, -1234.5f};
    // 65534 is a soul id that must read back; the bad-file table turns it into 65535 and expects a
    // refusal, so the two together pin the upper limit of an id.
    progress.soulsByLevel[15] = {{40, true}, {41, false}, {65534, true}};
    // A level with an empty soul list must survive the round trip as an entry of its own. Two
    // bad-file cases also rewrite its number, to 15 for a duplicate and to 123456 for one out of
    // range.
    progress.soulsByLevel[17] = {};
    // 0.1 and -1234.567 have no exact float: they must still read back bit for bit.
    progress.checkpoints = {{{0.1f, -1234.567f}, "Level 10.json"}, {{0.5f, -1234.5f}, "Level 15.json"}};
    progress.abilitiesUnlocked = true;
    progress.ending = "kavi";
    return progress;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. When writing
// fails, the failure is recorded and the caller still gets whatever text there is.
std::string Text(const SavedProgress& progress) {
    std::string text;
    EXPECT_TRUE(ProgressText(progress, text));
    return text;
}

// Runs the filled sample and a default SavedProgress, so absent levels, souls and checkpoints have
// to survive the trip as well as present ones.
TEST(ProgressFile, TextReadsBackIntoTheSameProgress) {
    for (SavedProgress progress : {Sample(), SavedProgress{}}) {
        const std::string text = Text(progress);
        const ProgressParse parse = ParseProgress(text);
        // Must be an ASSERT: the next lines dereference the optional, which is empty when the
        // parse was refused. The text is printed so that a failure can be read without a debugger.
        ASSERT_TRUE(parse.progress) << parse.message << "\n" << text;
        EXPECT_EQ(*parse.progress, progress) << text;
        EXPECT_EQ(Text(*parse.progress), text) << "a second write gives the same bytes";
    }
}

TEST(ProgressFile, ANonFiniteCoordinateIsNotWritten) {
    SavedProgress progress = Sample();
    // JSON has no way to write infinity. The rest of the sample is known to be writable, so the
    // false result below can come from this one coordinate alone.
    progress.checkpoints[0].position.x = std::numeric_limits<float>::infinity();
    std::string text;
    EXPECT_FALSE(ProgressText(progress, text));
}

// Replaces the first `from` in the sample's text with `to`.
std::string SampleWith(const std::string& from, const std::string& to) {
    std::string text = Text(Sample());
    const std::size_t at = text.find(from);
    // If the file's wording changes and `from` is no longer found, the failure is reported here
    // with the search string, instead of showing up as a bad file that was oddly accepted.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each case pairs a text with the problem and a part of the message. Edited cases start from the
// valid sample and differ from it in one place, so the refusal must be due to that edit.
TEST(ProgressFile, EveryKindOfBadFileIsRefusedWithItsReason) {
    const std::string sample = Text(Sample());
    struct Case {
        const char* name;
        std::string text;
        ProgressProblem problem;
        const char* message;  // a part of the message
    };
    // The binary case passes its length, 4, because the text starts with a zero byte and would
    // otherwise be taken as empty. The last case is one byte over the limit and holds nothing but
    // spaces: parsed as JSON it would be NotJson, so Invalid shows that the size is judged first.
    const Case cases[] = {
        {"empty", "", ProgressProblem::NotJson, "damaged"},
        {"truncated", sample.substr(0, sample.size() / 2), ProgressProblem::NotJson, "damaged"},
        {"binary", std::string("\x00\xff\xfe{", 4), ProgressProblem::NotJson, "damaged"},
        {"deeply nested", std::string(100000, '['), ProgressProblem::NotJson, "damaged"},
        {"a list", "[1, 2]", ProgressProblem::Foreign, "not a progress file"},
        {"another program's", "{\"level\": \"Level 15.json\"}", ProgressProblem::Foreign, "not a progress file"},
        {"another format", SampleWith("vantor progress", "vantor settings"), ProgressProblem::Foreign,
         "not a progress file"},
        {"a later version", SampleWith("\"version\": 1", "\"version\": 2"), ProgressProblem::FutureVersion,
         "newer version"},
        {"a version in words", SampleWith("\"version\": 1", "\"version\": \"1\""), ProgressProblem::Invalid, "version"},
        {"no level", SampleWith("\"level\": \"Level 15.json\",", ""), ProgressProblem::Invalid, "\"level\" is missing"},
        {"a level outside the levels", SampleWith("Level 15.json", "../../.bashrc"), ProgressProblem::Invalid,
         "not a level file name"},
        {"a far position", SampleWith("0.5,", "1e30,"), ProgressProblem::Invalid, "within"},
        {"a soul with no entity", SampleWith("40,", ""), ProgressProblem::Invalid, "[entity, collected]"},
        {"a soul with id 65535", SampleWith("65534", "65535"), ProgressProblem::Invalid, "[entity, collected]"},
        {"two lists of a level", SampleWith("\"level\": 17", "\"level\": 15"), ProgressProblem::Invalid,
         "two soul lists"},
        {"a level number too large", SampleWith("\"level\": 17", "\"level\": 123456"), ProgressProblem::Invalid,
         "level number"},
        {"an unknown ending", SampleWith("\"kavi\"", "\"everyone\""), ProgressProblem::Invalid, "\"ending\""},
        {"abilities as a number", SampleWith("\"abilitiesUnlocked\": true", "\"abilitiesUnlocked\": 1"),
         ProgressProblem::Invalid, "abilitiesUnlocked"},
        {"larger than 4 MiB", std::string(MAX_PROGRESS_BYTES + 1, ' '), ProgressProblem::Invalid, "4 MiB"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; the case
    // name in each message tells them apart.
    for (const Case& c : cases) {
        const ProgressParse parse = ParseProgress(c.text);
        EXPECT_FALSE(parse.progress) << c.name;
        EXPECT_EQ(parse.problem, c.problem) << c.name << ": " << parse.message;
        EXPECT_NE(parse.message.find(c.message), std::string::npos) << c.name << ": " << parse.message;
    }
}

// Gives each test an empty folder and a path in it where no file exists yet. The keeper is a
// singleton that outlives the fixture, so a test that starts it relies on TearDown to stop it.
class ProgressFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("vantor-progress-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left. Removing a folder
        // that does not exist is not an error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "progress.json";
    }
    void TearDown() override {
        // Stop comes before the folder is removed; in the other order the keeper could still be
        // writing into a folder that is being deleted.
        ProgressKeeper::Instance().Stop();
        fs::remove_all(folder);
    }
    fs::path folder;
    fs::path path;
};

TEST_F(ProgressFolder, ARefusedFileIsSetAsideOnceAndANewGameStarts) {
    EXPECT_EQ(LoadProgress(path).outcome, ProgressLoad::Missing);

    // Forty characters cut the JSON off in the middle, which the parser reports as damaged.
    const std::string truncated = Text(Sample()).substr(0, 40);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // LoadProgress opens the file.
    std::ofstream(path) << truncated;
    testing::internal::CaptureStderr();
    const ProgressLoadResult first = LoadProgress(path);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.outcome, ProgressLoad::SetAside);
    EXPECT_FALSE(first.progress);
    EXPECT_NE(message.find(path.string() + " is not used: it is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find("kept as " + path.string() + ".bad"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(path));
    // The refused file is moved, not rewritten: its bytes must be the same under the new name, so
    // the player's data can still be looked at.
    EXPECT_EQ(ReadAll(path.string() + ".bad"), truncated);

    // The bad file has left `path`, so the second load finds no file there and has nothing to
    // report.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadProgress(path).outcome, ProgressLoad::Missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";

    // Setting the file aside has also freed the path, so a new game can save to it and load again
    // in the normal way.
    ASSERT_TRUE(SaveProgress(path, Sample()));
    const ProgressLoadResult saved = LoadProgress(path);
    EXPECT_EQ(saved.outcome, ProgressLoad::Loaded);
    ASSERT_TRUE(saved.progress);
    EXPECT_EQ(*saved.progress, Sample());
}

TEST_F(ProgressFolder, AFileThatCannotBeReadIsLeftAsItIs) {
    // A directory at the path makes reading fail for every user. Taking away read permission would
    // not do when the tests run as root.
    fs::create_directories(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadProgress(path).outcome, ProgressLoad::Unreadable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    // Unreadable is not the same as damaged: the content was never judged, so nothing may be moved
    // or renamed.
    EXPECT_TRUE(fs::is_directory(path));
}

// Continue is offered for a saved level this copy of the game lists, and only then.
TEST_F(ProgressFolder, ASavedLevelTheGameDoesNotListIsNotOffered) {
    ASSERT_TRUE(SaveProgress(path, Sample()));
    // This is the singleton's own list, not a copy. Start is called again after each change, and
    // the list is emptied at the end so that later tests do not inherit it.
    std::vector<std::string>& levels = SceneManager::Instance().levels;
    levels = {"Level 1.json", "Level 15.json"};
    ProgressKeeper::Instance().Start(path);
    EXPECT_TRUE(ProgressKeeper::Instance().CanContinue());

    levels = {"Level 1.json"};
    testing::internal::CaptureStderr();
    // The file is the same as before; the level list alone has changed. That is enough to withdraw
    // Continue and to name the level on stderr.
    ProgressKeeper::Instance().Start(path);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ProgressKeeper::Instance().CanContinue());
    EXPECT_NE(message.find("\"Level 15.json\" is not one of this game's levels"), std::string::npos) << message;
    std::string level;
    EXPECT_FALSE(ProgressKeeper::Instance().Continue(level));
    levels.clear();
}

// The keeper saves when a soul, a checkpoint or the level changes in a play level, not on
// frames where nothing did, never on the title screen, and records an ending.
TEST_F(ProgressFolder, TheKeeperSavesChangesInPlayLevelsOnly) {
    PlayerStatus& status = PlayerStatus::Instance();
    SceneManager& scenes = SceneManager::Instance();
    ProgressKeeper& keeper = ProgressKeeper::Instance();
    keeper.Start(path);
    EXPECT_FALSE(keeper.CanContinue());

    // The test plays the part of the scene manager: it sets the level name and raises loadCount by
    // hand, so the keeper sees a level load without any level file.
    scenes.currentLevel = "Level 15.json";
    ++scenes.loadCount;
    status.currentLevelIndex = 15;
    status.soulsByLevel[15] = {{40, false}, {41, false}};
    keeper.FrameEnded();
    // The new level and its two souls arrive in the same frame and make one save, not one for each
    // change.
    EXPECT_EQ(keeper.SaveCount(), 1u);
    keeper.FrameEnded();
    EXPECT_EQ(keeper.SaveCount(), 1u) << "nothing changed";

    // Collecting a soul and reaching a checkpoint before the same FrameEnded again make a single
    // save, so the count goes from 1 to 2.
    ASSERT_TRUE(status.CollectSoul(41));
    status.checkpoints.push_back({{7.5f, -2.f}, "Level 15.json"});
    keeper.FrameEnded();
    EXPECT_EQ(keeper.SaveCount(), 2u);
    // Needed before reading the file back: without the wait, the load could run before the save
    // has reached the disk.
    keeper.WaitForWrites();
    const ProgressLoadResult saved = LoadProgress(path);
    ASSERT_TRUE(saved.progress);
    EXPECT_EQ(saved.progress->level, "Level 15.json");
    // The saved position is that of the checkpoint just added, and the saved level is the current
    // one.
    EXPECT_EQ(saved.progress->position, glm::vec2(7.5f, -2.f));
    EXPECT_EQ(saved.progress->soulsByLevel.at(15), (std::vector<SoulRecord>{{40, false}, {41, true}}));

    // Back to the title: the reset status is not saved over the game.
    status.ResetStatus();
    scenes.currentLevel = "Level 20.json";
    ++scenes.loadCount;
    keeper.FrameEnded();
    // Even an explicit flush adds no save here, so the count stays at 2 and the file still holds
    // the game from level 15.
    keeper.Flush();
    EXPECT_EQ(keeper.SaveCount(), 2u);
    ASSERT_TRUE(keeper.CanContinue());

    // Continue gives the saved level and puts its souls back.
    std::string level;
    // Status was reset above, so the one collected soul and the one checkpoint found below can
    // have come only from the saved progress.
    ASSERT_TRUE(keeper.Continue(level));
    EXPECT_EQ(level, "Level 15.json");
    EXPECT_EQ(status.CollectedSoulsInLevel(15), 1u);
    EXPECT_EQ(status.checkpoints.size(), 1u);

    // Loading this level ends the game: the file then records the ending "kavi" and an empty
    // level, which leaves nothing to continue.
    scenes.currentLevel = "Level 28.json";
    ++scenes.loadCount;
    keeper.FrameEnded();
    keeper.WaitForWrites();
    const ProgressLoadResult ended = LoadProgress(path);
    ASSERT_TRUE(ended.progress);
    EXPECT_EQ(ended.progress->ending, "kavi");
    EXPECT_EQ(ended.progress->level, "");
    EXPECT_FALSE(keeper.CanContinue());
    // The status is a singleton; resetting it keeps the restored souls and checkpoint out of later
    // tests.
    status.ResetStatus();
}

}  // namespace
}  // namespace Vantor::Testing
