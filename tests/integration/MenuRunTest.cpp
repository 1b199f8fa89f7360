// The menus and the ending played through the real executable: mouse and key scripts in,
// world dumps and screenshots out. The levels are the fixtures of tests/data/menus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <stb/stb_image.h>

#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;

// The window is the 1280 x 720 virtual screen and shows 2000 world units across, centred on
// the camera: a menu entity's offset from the camera gives its pixel.
std::string At(float offsetX, float offsetY) {
    constexpr float UNITS_PER_PIXEL = 2000.f / 1280.f;
    std::ostringstream out;
    out << static_cast<int>(640.f + offsetX / UNITS_PER_PIXEL) << ' ' << static_cast<int>(360.f - offsetY / UNITS_PER_PIXEL);
    return out.str();
}

// A click at frame F: move there, press, release.
std::string Click(int frame, float offsetX, float offsetY) {
    std::ostringstream out;
    out << frame << " mouse " << At(offsetX, offsetY) << '\n'
        << frame + 1 << " down LMB\n"
        << frame + 2 << " up LMB\n";
    return out.str();
}

std::string Press(int frame, const char* key) {
    return std::to_string(frame) + " down " + key + "\n" + std::to_string(frame + 1) + " up " + key + "\n";
}

// The menu prefabs' offsets from the camera.
constexpr float QUIT_Y = -300.f, MAIN_MENU_Y = -170.f, RESUME_Y = 220.f, DIALOG_Y = -60.f, YES_X = -260.f, NO_X = 260.f;

class MenuRunTest : public ::testing::Test {
protected:
    // A resource folder of its own: the shipped data, and the fixtures under level names.
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-menus-" + std::to_string(::getpid()));
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(folder / "Resources/Levels");
        for (const char* shared : {"Archetypes", "Assets", "Shaders", "Fonts", "Sounds"})
            fs::create_directory_symlink(source / shared, folder / "Resources" / shared);
        for (const char* file : {"Config.json", "Levels.json", "LevelRoles.json"}) fs::copy_file(source / file, folder / "Resources" / file);
        const fs::path fixtures = fs::path(VANTOR_SOURCE_DIR) / "tests/data/menus";
        const std::map<std::string, std::string> levels = {
            {"Level 40.json", "MenuLevel.json"},   {"Level 10.json", "MenuLevel.json"},
            {"Level 19.json", "MenuLevel.json"},   {"Level 27.json", "MenuLevel.json"},
            {"Level 28.json", "MenuLevel.json"},   {"Level 20.json", "MainMenuLevel.json"},
            {"Level 21.json", "EndingLevel.json"}};
        for (const auto& [name, fixture] : levels) fs::copy_file(fixtures / fixture, folder / "Resources/Levels" / name);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the game in the folder with the script; false when it did not end by itself.
    bool Run(const std::string& level, const std::string& script, int frames, const std::string& frameTime,
             const std::vector<std::string>& outputs, int& exitCode) {
        std::ofstream(folder / "input.txt") << script;
        std::vector<std::string> arguments = {"--level", level, "--frames", std::to_string(frames), "--frame-time",
                                              frameTime, "--input", "input.txt"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        return Vantor::Testing::RunGameIn(folder, arguments, exitCode);
    }

    rapidjson::Document Dump(const std::string& name) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / name).c_str());
        return dump;
    }

    // The record of the first entity of that name in a dump; empty when there is none.
    static std::string Record(const rapidjson::Document& dump, const std::string& name) {
        for (const auto& entity : dump["entities"].GetArray())
            if (entity["name"].GetString() == name) return entity["record"].GetString();
        return "";
    }
    static bool Shown(const rapidjson::Document& dump, const std::string& name) {
        return Record(dump, name).find("UI{1;}") != std::string::npos;
    }
    // The names among `names` whose UI element is shown.
    static std::vector<std::string> ShownOf(const rapidjson::Document& dump, const std::vector<std::string>& names) {
        std::vector<std::string> shown;
        for (const std::string& name : names)
            if (Shown(dump, name)) shown.push_back(name);
        return shown;
    }
    // The transform's numbers of the first entity of that name: x, y, scale x, scale y.
    static std::vector<float> TransformOf(const rapidjson::Document& dump, const std::string& name) {
        const std::string record = Record(dump, name);
        const std::size_t at = record.find("Transform{");
        std::vector<float> values;
        if (at == std::string::npos) return values;
        std::istringstream numbers(record.substr(at + 10));
        float value = 0.f;
        char separator = 0;
        for (int i = 0; i < 4 && numbers >> value; ++i) {
            values.push_back(value);
            numbers >> separator;
        }
        return values;
    }
    std::string Err() const { return ReadAll(folder / "stderr.txt"); }

    static constexpr int FIRST_WATCHED = 16, LAST_WATCHED = 120, SECOND_CLICK = 12;
    // The first watched frame whose dump shows `level`; -1 if none.
    int FirstFrameOn(const std::string& level) const {
        for (int frame = FIRST_WATCHED; frame <= LAST_WATCHED; frame += 2)
            if (Dump("f" + std::to_string(frame) + ".json")["level"].GetString() == level) return frame;
        return -1;
    }

    fs::path folder;
};

const std::vector<std::string> MENU_NAMES = {"MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "OptionsBtn",
                                             "QuitBtn", "MainMenuBtn", "HowToPlay", "ExitBtn", "MainMenuTitle", "YesBtn",
                                             "NoBtn", "OptionsTitle", "OptionsBack"};
const std::vector<std::string> FULL_PAUSE_MENU = {"MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "OptionsBtn",
                                                  "QuitBtn", "MainMenuBtn"};

TEST_F(MenuRunTest, EscapePausesQuitAsksNoReturnsAndYesEndsTheProgram) {
    const std::string script = Press(5, "Escape") + Click(10, 0.f, QUIT_Y) + Click(16, NO_X, DIALOG_Y) +
                               Click(22, 0.f, QUIT_Y) + Click(28, YES_X, DIALOG_Y);
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 40.json", script, 100000, "0.017",
                    {"--dump", "3:playing.json", "--dump", "8:paused.json", "--screenshot", "8:paused.png", "--dump",
                     "14:quit.json", "--dump", "20:no.json"},
                    exitCode))
        << "YesBtn did not end the run";
    EXPECT_EQ(exitCode, 0) << Err();
    // The press on "YesBtn" comes at frame 29, the last one run.
    EXPECT_NE(ReadAll(folder / "stdout.txt").find("Ran 30 frames"), std::string::npos) << ReadAll(folder / "stdout.txt");

    const auto playing = Dump("playing.json");
    EXPECT_FALSE(playing["paused"].GetBool());
    EXPECT_TRUE(ShownOf(playing, MENU_NAMES).empty());
    const auto paused = Dump("paused.json");
    EXPECT_TRUE(paused["paused"].GetBool());
    EXPECT_EQ(ShownOf(paused, MENU_NAMES), FULL_PAUSE_MENU);
    EXPECT_EQ(ShownOf(Dump("quit.json"), MENU_NAMES), (std::vector<std::string>{"MainMenu_Bg", "ExitBtn", "YesBtn", "NoBtn"}));
    EXPECT_EQ(ShownOf(Dump("no.json"), MENU_NAMES), FULL_PAUSE_MENU);

    // The picture shows the Resume button's dark blue fill beside its word.
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((folder / "paused.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    const std::string at = At(-130.f, RESUME_Y);
    const int x = std::stoi(at.substr(0, at.find(' '))), y = std::stoi(at.substr(at.find(' ') + 1));
    const unsigned char* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    EXPECT_GT(pixel[2], pixel[0] + 15) << int(pixel[0]) << ' ' << int(pixel[1]) << ' ' << int(pixel[2]);
    EXPECT_LT(pixel[2], 120);
    stbi_image_free(pixels);
}

TEST_F(MenuRunTest, MainMenuThenYesGoesToTheMainMenuLevel) {
    const std::string script = Press(5, "Escape") + Click(10, 0.f, MAIN_MENU_Y) + Click(16, YES_X, DIALOG_Y);
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 40.json", script, 30, "0.017", {"--dump", "14:asked.json", "--dump", "29:end.json"}, exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    EXPECT_EQ(ShownOf(Dump("asked.json"), MENU_NAMES),
              (std::vector<std::string>{"MainMenu_Bg", "MainMenuTitle", "YesBtn", "NoBtn"}));
    const auto end = Dump("end.json");
    EXPECT_STREQ(end["level"].GetString(), "Level 20.json");
    EXPECT_FALSE(end["paused"].GetBool());
    EXPECT_TRUE(ShownOf(end, MENU_NAMES).empty());
}

// A second click while the screen fades out sends no second fade: the level loads on the
// same frame as with one click (a restarted fade would load it later).
TEST_F(MenuRunTest, StartButtonStartsLevel10WithOneScreenFade) {
    std::vector<std::string> dumps;
    for (int frame = FIRST_WATCHED; frame <= LAST_WATCHED; frame += 2)
        dumps.insert(dumps.end(), {"--dump", std::to_string(frame) + ":f" + std::to_string(frame) + ".json"});
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 20.json", Click(5, 0.f, -300.f), LAST_WATCHED + 1, "0.017", dumps, exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    const int once = FirstFrameOn("Level 10.json");
    ASSERT_GT(once, SECOND_CLICK + 3) << "the fade ended before the second click";
    ASSERT_TRUE(Run("Level 20.json", Click(5, 0.f, -300.f) + Click(SECOND_CLICK, 0.f, -300.f), LAST_WATCHED + 1,
                    "0.017", dumps, exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    EXPECT_EQ(FirstFrameOn("Level 10.json"), once);
    EXPECT_TRUE(Dump("f" + std::to_string(LAST_WATCHED) + ".json")["player"]["startFadeSent"].GetBool());
}

TEST_F(MenuRunTest, PickingTakesTheTopmostVisibleEntityAndHoveringGrowsTheButton) {
    // First where "CreditsBtn" lies over the right of "StartBtn"; then the left of "StartBtn",
    // under the hidden "QuitBtn".
    const std::string script = "3 mouse " + At(150.f, -300.f) + "\n" + Click(5, 150.f, -300.f) + Click(8, 0.f, 0.f) +
                               "12 mouse " + At(-600.f, 300.f) + "\n" + Click(15, -200.f, -300.f);
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 20.json", script, 25, "0.017",
                    {"--dump", "1:before.json", "--dump", "7:credits.json", "--dump", "13:away.json", "--dump",
                     "24:start.json"},
                    exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    const auto before = Dump("before.json");
    const auto credits = Dump("credits.json");
    EXPECT_TRUE(Shown(credits, "Credits"));
    EXPECT_FALSE(credits["player"]["startFadeSent"].GetBool());
    const std::vector<float> base = TransformOf(before, "CreditsBtn");
    const std::vector<float> hovered = TransformOf(credits, "CreditsBtn");
    ASSERT_EQ(base.size(), 4u);
    ASSERT_EQ(hovered.size(), 4u);
    EXPECT_FLOAT_EQ(hovered[2], base[2] * 1.15f);
    EXPECT_FLOAT_EQ(hovered[3], base[3] * 1.15f);
    const std::vector<float> away = TransformOf(Dump("away.json"), "CreditsBtn");
    ASSERT_EQ(away.size(), 4u);
    EXPECT_EQ(away[2], base[2]);
    EXPECT_EQ(away[3], base[3]);
    // The click on the credits hid them; the hidden "QuitBtn" let the click through to start.
    const auto start = Dump("start.json");
    EXPECT_FALSE(Shown(start, "Credits"));
    EXPECT_TRUE(start["player"]["startFadeSent"].GetBool());
}

// The interface moves at the start of each step by what the camera moved in the step before,
// so a frame's camera motion shows in the interface one frame later (one step per frame here).
TEST_F(MenuRunTest, InterfaceEntitiesMoveAsFarAsTheCameraInEachStep) {
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 40.json", "0 down D\n", 61, "0.017",
                    {"--dump", "58:a.json", "--dump", "59:b.json", "--dump", "60:c.json"}, exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    const auto a = Dump("a.json");
    const auto b = Dump("b.json");
    const auto c = Dump("c.json");
    const float cameraMove = b["camera"]["position"][0].GetFloat() - a["camera"]["position"][0].GetFloat();
    EXPECT_GT(cameraMove, 0.5f) << "the camera did not follow the running character";
    // Level buttons and the hidden menu alike.
    for (const char* name : {"StartBtn", "CreditsBtn", "Resume", "YesBtn"})
        EXPECT_NEAR(TransformOf(c, name)[0] - TransformOf(b, name)[0], cameraMove, 1e-3f) << name;
}

// ---- the ending: the character stands in the ending's trigger from the start ----------------

TEST_F(MenuRunTest, EndingWaitsForSoulsAndALaterEntryStartsIt) {
    // No souls: the entry at the start is refused. P forces the ending; the character walks
    // out of the trigger and back in.
    const std::string script = "10 down P\n11 up P\n12 down D\n80 up D\n81 down A\n200 up A\n";
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 21.json", script, 240, "0.017",
                    {"--cheats", "--dump", "9:refused.json", "--dump", "239:started.json"}, exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    EXPECT_FALSE(Dump("refused.json")["player"]["endingStarted"].GetBool());
    const auto started = Dump("started.json");
    EXPECT_TRUE(started["player"]["endingStarted"].GetBool());
    EXPECT_STREQ(started["level"].GetString(), "Level 21.json");
}

struct EndingCase {
    const char* name;
    const char* script;
    int frames;
    const char* level;  // at the end of the run
    int waitingFrame;   // a frame at which the scene still runs in the ending level
};

void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class EndingRunTest : public MenuRunTest, public ::testing::WithParamInterface<EndingCase> {};

// 0.1 s frames: L (the true ending) ends after 41 s; P then A or D at 30 s gives a show that
// starts at 17 s of the scene and ends at 35 s, 18 s later; with neither key it waits.
const EndingCase ENDING_CASES[] = {
    {"TrueEnding", "0 down L\n1 up L\n", 430, "Level 19.json", 400},
    {"KaviWithA", "0 down P\n1 up P\n300 down A\n", 500, "Level 28.json", 470},
    {"SomiWithD", "0 down P\n1 up P\n300 down D\n", 500, "Level 27.json", 470},
    {"NeitherKeyWaits", "0 down P\n1 up P\n", 500, "Level 21.json", 470},
};

TEST_P(EndingRunTest, EndsInTheShowsNextLevel) {
    const EndingCase& ending = GetParam();
    int exitCode = -1;
    ASSERT_TRUE(Run("Level 21.json", ending.script, ending.frames, "0.1",
                    {"--cheats", "--dump", std::to_string(ending.waitingFrame) + ":waiting.json", "--dump",
                     std::to_string(ending.frames - 1) + ":end.json"},
                    exitCode));
    ASSERT_EQ(exitCode, 0) << Err();
    const auto waiting = Dump("waiting.json");
    EXPECT_STREQ(waiting["level"].GetString(), "Level 21.json");
    EXPECT_TRUE(waiting["player"]["endingStarted"].GetBool());
    EXPECT_STREQ(Dump("end.json")["level"].GetString(), ending.level);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingRunTest, ::testing::ValuesIn(ENDING_CASES),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace
