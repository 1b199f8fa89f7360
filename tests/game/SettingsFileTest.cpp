// The player's settings: the file's text both ways, the refusal of every kind of bad file,
// the setting aside of a refused file, and the keeper applying and saving what changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "game/Settings.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/FileText.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;

Settings Sample() {
    Settings settings;
    settings.musicVolume = 30;
    settings.effectsVolume = 0;
    settings.fullScreen = false;
    settings.vsync = false;
    settings.keys.Bind(KeyAction::Jump, KEY_UP);
    settings.keys.Bind(KeyAction::RunLeft, KEY_LEFT);
    settings.keys.Bind(KeyAction::Pause, LetterKey('P'));
    return settings;
}

TEST(SettingsFile, TextReadsBackIntoTheSameSettings) {
    for (const Settings& settings : {Sample(), Settings{}}) {
        const std::string text = SettingsText(settings);
        const SettingsParse parse = ParseSettings(text);
        ASSERT_TRUE(parse.settings) << parse.message << "\n" << text;
        EXPECT_EQ(*parse.settings, settings) << text;
        EXPECT_EQ(SettingsText(*parse.settings), text) << "a second write gives the same bytes";
    }
    const std::string text = SettingsText(Sample());
    EXPECT_NE(text.find("\"Jump\": \"Up\""), std::string::npos) << "keys are stored by name:\n" << text;
}

// A file from before a setting existed still reads: what it lacks keeps its default.
TEST(SettingsFile, MissingMembersKeepTheirDefaults) {
    const SettingsParse parse =
        ParseSettings(R"({"format": "vantor settings", "version": 1, "effectsVolume": 40, "keys": {"Jump": "w"}})");
    ASSERT_TRUE(parse.settings) << parse.message;
    Settings expected;
    expected.effectsVolume = 40;
    expected.keys.Bind(KeyAction::Jump, KEY_W);
    EXPECT_EQ(*parse.settings, expected);
}

std::string SampleWith(const std::string& from, const std::string& to) {
    std::string text = SettingsText(Sample());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SettingsFile, EveryKindOfBadFileIsRefusedWithItsReason) {
    const std::string sample = SettingsText(Sample());
    struct Case {
        const char* name;
        std::string text;
        SettingsProblem problem;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"empty", "", SettingsProblem::NotJson, "damaged"},
        {"truncated", sample.substr(0, sample.size() / 2), SettingsProblem::NotJson, "damaged"},
        {"binary", std::string("\x00\xff\xfe{", 4), SettingsProblem::NotJson, "damaged"},
        {"a list", "[1, 2]", SettingsProblem::Foreign, "not a settings file"},
        {"another program's", R"({"musicVolume": 30})", SettingsProblem::Foreign, "not a settings file"},
        {"the progress file", SampleWith("vantor settings", "vantor progress"), SettingsProblem::Foreign,
         "not a settings file"},
        {"a later version", SampleWith("\"version\": 1", "\"version\": 2"), SettingsProblem::FutureVersion,
         "newer version"},
        {"no version", SampleWith("\"version\": 1,", ""), SettingsProblem::Invalid, "version"},
        {"a volume above 100", SampleWith("\"musicVolume\": 30", "\"musicVolume\": 101"), SettingsProblem::Invalid,
         "musicVolume"},
        {"a negative volume", SampleWith("\"effectsVolume\": 0", "\"effectsVolume\": -1"), SettingsProblem::Invalid,
         "effectsVolume"},
        {"a volume as a fraction", SampleWith("\"musicVolume\": 30", "\"musicVolume\": 0.3"), SettingsProblem::Invalid,
         "whole percent"},
        {"full screen as a number", SampleWith("\"fullScreen\": false", "\"fullScreen\": 0"), SettingsProblem::Invalid,
         "fullScreen"},
        {"vsync as text", SampleWith("\"vsync\": false", "\"vsync\": \"no\""), SettingsProblem::Invalid, "vsync"},
        {"keys as a list", SampleWith("\"keys\": {", "\"keys\": [{"), SettingsProblem::NotJson, "damaged"},
        {"keys not an object", SampleWith("\"vsync\": false", "\"vsync\": false, \"keys\": 3, \"x\": 1"),
         SettingsProblem::Invalid, "\"keys\""},
        {"an unknown action", SampleWith("\"Jump\"", "\"Fly\""), SettingsProblem::Invalid, "\"Fly\", which is not an action"},
        {"a function key", SampleWith("\"Up\"", "\"F1\""), SettingsProblem::Invalid, "\"Jump\" is not a key"},
        {"a mouse button", SampleWith("\"Up\"", "\"LMB\""), SettingsProblem::Invalid, "\"Jump\" is not a key"},
        {"a key as a number", SampleWith("\"Up\"", "48"), SettingsProblem::Invalid, "\"Jump\" is not a key"},
        {"one key for two actions", SampleWith("\"Up\"", "\"Left\""), SettingsProblem::Invalid, "one key to two"},
        {"larger than 64 KiB", std::string(MAX_SETTINGS_BYTES + 1, ' '), SettingsProblem::Invalid, "64 KiB"},
    };
    for (const Case& c : cases) {
        const SettingsParse parse = ParseSettings(c.text);
        EXPECT_FALSE(parse.settings) << c.name;
        EXPECT_EQ(parse.problem, c.problem) << c.name << ": " << parse.message;
        EXPECT_NE(parse.message.find(c.message), std::string::npos) << c.name << ": " << parse.message;
    }
}

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vantor-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        path = folder / "vantor" / "settings.json";
    }
    void TearDown() override {
        SettingsKeeper::Instance().Stop();
        fs::remove_all(folder);
    }
    fs::path folder;
    fs::path path;
};

TEST_F(SettingsFolder, ARefusedFileIsSetAsideOnceAndTheDefaultsAreUsed) {
    EXPECT_EQ(LoadSettings(path).outcome, SettingsLoad::Missing);
    ASSERT_TRUE(SaveSettings(path, Sample())) << "the folder is made";
    const SettingsLoadResult saved = LoadSettings(path);
    EXPECT_EQ(saved.outcome, SettingsLoad::Loaded);
    EXPECT_EQ(saved.settings, Sample());

    const std::string future = SettingsText(Sample()).replace(SettingsText(Sample()).find("\"version\": 1"), 12, "\"version\": 9");
    std::ofstream(path) << future;
    testing::internal::CaptureStderr();
    const SettingsLoadResult refused = LoadSettings(path);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused.outcome, SettingsLoad::SetAside);
    EXPECT_EQ(refused.settings, Settings{});
    EXPECT_NE(message.find(path.string() + " is not used: it was written by a newer version"), std::string::npos)
        << message;
    EXPECT_NE(message.find("kept as " + path.string() + ".bad"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one message:\n" << message;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadAll(path.string() + ".bad"), future);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(path).outcome, SettingsLoad::Missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";
}

TEST_F(SettingsFolder, AFileThatCannotBeReadIsLeftAsItIs) {
    fs::create_directories(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(path).outcome, SettingsLoad::Unreadable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(path));
}

// The keeper applies the volumes to the sound manager, the keys to the input manager and the
// window settings through its hook, and saves a change (only a change) once started.
TEST_F(SettingsFolder, TheKeeperAppliesAndSavesChanges) {
    SetUpTestWorld();
    SettingsKeeper& keeper = SettingsKeeper::Instance();
    std::vector<std::pair<bool, bool>> windows;
    keeper.applyWindow = [&](bool fullScreen, bool vsync) { windows.emplace_back(fullScreen, vsync); };
    ASSERT_TRUE(SaveSettings(path, Sample()));
    keeper.Start(path);
    EXPECT_EQ(keeper.Current(), Sample());
    EXPECT_FLOAT_EQ(SoundManager::Instance().MixVolume(SoundMix::Music), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::Instance().MixVolume(SoundMix::Effects), 0.f);
    EXPECT_EQ(World().GetSystem<InputManager>()->bindings, Sample().keys);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], std::make_pair(false, false));

    const auto rewrites = FileRewriteCount();
    keeper.Change(keeper.Current());
    EXPECT_EQ(FileRewriteCount(), rewrites) << "nothing changed, nothing written";
    Settings louder = keeper.Current();
    louder.effectsVolume = 70;
    keeper.Change(louder);
    EXPECT_EQ(FileRewriteCount(), rewrites + 1);
    EXPECT_FLOAT_EQ(SoundManager::Instance().MixVolume(SoundMix::Effects), 0.7f);
    EXPECT_EQ(LoadSettings(path).settings, louder);

    keeper.Stop();
    keeper.Change(Settings{});
    EXPECT_EQ(LoadSettings(path).settings, louder) << "a stopped keeper writes nothing";
    keeper.applyWindow = nullptr;
}

}  // namespace
}  // namespace Vantor::Testing
