// The editor's "Viewport" window through the real executable (--editor --input --dump
// --screenshot): the play controls, picking on the game's picture and files dropped on it.
//
// Each run works on a copy of Resources/ in a temporary folder with the fixture level
// "Level 3.json": a static Crate at (-300, 0) and a Ball at (300, 200) that falls while the
// game runs. No imgui.ini exists there, so the windows take their first-use layout on the
// 1280 x 720 display; the points below are that layout's with Dear ImGui's default font.
// The game's picture fills the viewport below its two rows of controls. The editor opens the
// level stopped, for editing: Play runs it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <stb/stb_image.h>

#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PLAY = "282 57";
constexpr const char* PAUSE = "328 57";
constexpr const char* STOP = "376 57";
constexpr const char* STEP_COUNT = "440 57";
constexpr const char* STEP = "577 57";
constexpr const char* PLAY_WITHOUT_SAVING = "640 57";
// The hierarchy's "Create New Object" button and its "2D Sprite" item.
constexpr const char* CREATE_OBJECT = "70 57";
constexpr const char* CREATE_SPRITE = "100 72";
// The Crate on the game's picture (the camera starts at the level's centre).
constexpr const char* CRATE_ON_PICTURE = "527 297";
// The project window's folders and the file window's first entry.
constexpr const char* ARCHETYPES_FOLDER = "60 584";
constexpr const char* ASSETS_FOLDER = "60 601";
constexpr const char* LEVELS_FOLDER = "60 635";
constexpr const char* FIRST_FILE = "300 566";
constexpr const char* PICTURE_CENTRE = "640 300";
// The arrow that collapses the "Hierarchy" window, at the left of its title bar.
constexpr const char* HIERARCHY_COLLAPSE = "10 30";
// The viewport's resize grip at its bottom-right corner, and where dragging it there leaves
// the picture half as wide and half as high: 376 x 205 pixels from (264, 93), where the
// whole picture is 752 x 409. The Crate then lies at the same fraction of the picture.
constexpr const char* VIEWPORT_GRIP = "1019 505";
constexpr const char* HALF_SIZE_GRIP = "643 301";
constexpr const char* CRATE_ON_HALF_PICTURE = "396 195";
// Screen rectangles of the "Translate" and "Scale" radio buttons and of the Pause button.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box TRANSLATE_RADIO{265, 72, 282, 89};
constexpr Box SCALE_RADIO{433, 72, 450, 89};
constexpr Box PAUSE_BUTTON{311, 49, 348, 65};
// The "Close" button of the "File Error" popup (centred on the display).
constexpr const char* FILE_ERROR_CLOSE = "485 378";
constexpr const char* FIXTURE_LEVEL = "Level 3.json";

using Vantor::Testing::ReadAll;

std::string At(int frame) { return std::to_string(frame); }

// A click at `point`: the mouse rests there two frames first, so the game's cursor (one
// frame behind the editor's picture) is on the point when the button goes down.
std::string Click(int frame, const char* point) {
    return At(frame) + " mouse " + point + "\n" + At(frame + 2) + " down LMB\n" + At(frame + 3) + " up LMB\n";
}

// A drag from `from` released over `to`, over six frames from `frame`.
std::string Drag(int frame, const char* from, const char* to) {
    return At(frame) + " mouse " + from + "\n" + At(frame + 1) + " down LMB\n" + At(frame + 2) + " mouse 700 300\n" +
           At(frame + 3) + " mouse " + to + "\n" + At(frame + 4) + " mouse " + to + "\n" + At(frame + 5) + " up LMB\n";
}

using Vantor::Testing::RegionDifference;

// Pixels of a screenshot inside a rectangle whose colour is neither near black nor near
// white: a white sprite on black shown sharp, one texel a pixel, has none; a picture scaled
// on its way to the screen blurs its edges into greys.
int GreyPixels(const fs::path& path, int x0, int y0, int x1, int y1) {
    constexpr int DARK = 40, LIGHT = 215;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) return -1;
    int greys = 0;
    for (int y = y0; y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int value = pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c];
                if (value > DARK && value < LIGHT) {
                    ++greys;
                    break;
                }
            }
    stbi_image_free(pixels);
    return greys;
}

// The mean colour (R, G, B) of a screenshot inside a rectangle.
std::array<double, 3> MeanColour(const fs::path& path, int x0, int y0, int x1, int y1) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int count = 0;
    for (int y = y0; pixels && y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x, ++count)
            for (int c = 0; c < 3; ++c) sum[c] += pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c];
    stbi_image_free(pixels);
    for (double& channel : sum) channel /= count > 0 ? count : 1;
    return sum;
}

// Ctrl+click turns the "Step Count" slider into a text box with its text selected; the
// digits replace it and Enter takes them. Takes under twenty frames.
std::string TypeIntoStepCount(int frame, const std::vector<std::string>& digits) {
    std::string lines = At(frame) + " mouse " + STEP_COUNT + "\n" + At(frame + 1) + " down Ctrl\n" + At(frame + 2) +
                        " down LMB\n" + At(frame + 3) + " up LMB\n" + At(frame + 4) + " up Ctrl\n";
    frame += 6;
    for (const std::string& key : digits) {
        lines += At(frame) + " down " + key + "\n" + At(frame + 1) + " up " + key + "\n";
        frame += 2;
    }
    return lines + At(frame) + " down Enter\n" + At(frame + 1) + " up Enter\n";
}

struct Entity {
    std::string name;
    std::string record;
    bool selected = false;
};

class ViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-viewport-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "tests/data/viewport" / FIXTURE_LEVEL, LevelPath(FIXTURE_LEVEL));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path LevelPath(const std::string& name) const { return folder / "Resources/Levels" / name; }

    // Runs the editor on the fixture level for `frames` frames with the script, one fixed
    // step a frame; returns the exit code and keeps standard error in `errors`.
    int Run(const std::string& script, int frames, std::vector<std::string> extra) {
        std::ofstream(folder / "input.txt") << script;
        std::vector<std::string> arguments{"--editor", "--frame-time", "0.016667", "--input", "input.txt", "--level",
                                           FIXTURE_LEVEL, "--frames", std::to_string(frames)};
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

    // The level's own entities (the menus' entities follow the camera and are left out).
    std::vector<Entity> LevelEntities(const std::string& dumpName) const {
        const rapidjson::Document dump = Dump(dumpName);
        std::vector<Entity> entities;
        if (!dump.IsObject() || !dump.HasMember("entities")) return entities;
        for (const auto& value : dump["entities"].GetArray()) {
            const std::string name = value["name"].GetString();
            if (name == "Crate" || name == "Ball" || name.rfind("Game Object", 0) == 0)
                entities.push_back({name, value["record"].GetString(), value["selected"].GetBool()});
        }
        return entities;
    }

    static const Entity* Named(const std::vector<Entity>& entities, const std::string& name) {
        for (const Entity& entity : entities)
            if (entity.name == name) return &entity;
        return nullptr;
    }
    // The object "Create New Object" made ("Game Object " and a running number).
    static const Entity* NewObject(const std::vector<Entity>& entities) {
        for (const Entity& entity : entities)
            if (entity.name.rfind("Game Object", 0) == 0) return &entity;
        return nullptr;
    }

    bool Flag(const std::string& dumpName, const char* key) const {
        const rapidjson::Document dump = Dump(dumpName);
        return dump.IsObject() && dump.HasMember(key) && dump[key].IsBool() && dump[key].GetBool();
    }

    static void ExpectSameEntities(const std::vector<Entity>& a, const std::vector<Entity>& b, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name) << what;
            EXPECT_EQ(a[i].record, b[i].record) << what << ": " << a[i].name;
        }
    }

    fs::path folder;
    std::string errors;
};

TEST_F(ViewportTest, PlaySavesAndRunsAndStopRestoresExactlyTheSavedLevel) {
    // Into editing, an edit (a new object), then Play, half a second of play, and Stop.
    std::string script = Click(2, STOP) + Click(8, CREATE_OBJECT) + Click(13, CREATE_SPRITE);
    script += Click(20, PLAY) + Click(56, STOP);
    ASSERT_EQ(Run(script, 66, {"--dump", "19:edited.json", "--dump", "26:playing.json", "--dump", "55:played.json",
                               "--dump", "64:stopped.json"}),
              0)
        << errors;
    const std::vector<Entity> edited = LevelEntities("edited.json");
    const Entity* created = NewObject(edited);
    ASSERT_NE(created, nullptr) << "the edit before playing";
    EXPECT_NE(ReadAll(LevelPath(FIXTURE_LEVEL)).find("Name{" + created->name + "}"), std::string::npos)
        << "Play saved the edit";
    EXPECT_NE(errors.find("saved \"Level 3.json\""), std::string::npos) << errors;

    EXPECT_FALSE(Flag("edited.json", "running"));
    EXPECT_TRUE(Flag("playing.json", "running"));
    EXPECT_TRUE(Flag("played.json", "running"));
    EXPECT_NE(Named(LevelEntities("played.json"), "Ball")->record, Named(edited, "Ball")->record) << "the ball fell";

    EXPECT_FALSE(Flag("stopped.json", "running"));
    EXPECT_FALSE(Flag("stopped.json", "paused"));
    ExpectSameEntities(LevelEntities("stopped.json"), edited, "after Stop");
}

TEST_F(ViewportTest, PlayWithoutSavingThenStopReturnsToTheFileDiscardingTheEdits) {
    const std::string before = ReadAll(LevelPath(FIXTURE_LEVEL));
    std::string script = Click(2, STOP) + Click(8, CREATE_OBJECT) + Click(13, CREATE_SPRITE);
    script += Click(20, PLAY_WITHOUT_SAVING) + Click(46, STOP);
    ASSERT_EQ(Run(script, 56, {"--dump", "7:loaded.json", "--dump", "36:playing.json", "--dump", "54:stopped.json"}),
              0)
        << errors;
    EXPECT_TRUE(Flag("playing.json", "running"));
    ASSERT_NE(NewObject(LevelEntities("playing.json")), nullptr) << "the unsaved edit plays";
    EXPECT_FALSE(Flag("stopped.json", "running"));
    ExpectSameEntities(LevelEntities("stopped.json"), LevelEntities("loaded.json"), "after Stop");
    EXPECT_EQ(ReadAll(LevelPath(FIXTURE_LEVEL)), before);
}

// From editing: Play, then Pause after ten frames of play, then Step with a count of 5,
// against a run that plays fifteen frames before its Pause: the ball must end where it does
// there. Pause and Step pressed while editing must change nothing.
TEST_F(ViewportTest, StepWithCountFiveAdvancesExactlyFivePhysicsStepsWhilePaused) {
    std::string stepped = Click(2, STOP) + Click(8, PAUSE) + Click(12, STEP) + TypeIntoStepCount(16, {"5"});
    stepped += Click(30, PLAY) + Click(40, PAUSE) + Click(56, STEP);
    ASSERT_EQ(Run(stepped, 76, {"--dump", "15:early.json", "--dump", "51:paused.json", "--dump", "71:stepped.json"}),
              0)
        << errors;
    EXPECT_FALSE(Flag("early.json", "running"));
    EXPECT_FALSE(Flag("early.json", "paused")) << "Pause does nothing while not running";
    EXPECT_TRUE(Flag("paused.json", "paused"));
    EXPECT_TRUE(Flag("stepped.json", "paused"));
    const std::string pausedBall = Named(LevelEntities("paused.json"), "Ball")->record;
    const std::string steppedBall = Named(LevelEntities("stepped.json"), "Ball")->record;
    EXPECT_NE(steppedBall, pausedBall);

    const std::string played = Click(2, STOP) + Click(30, PLAY) + Click(45, PAUSE);
    ASSERT_EQ(Run(played, 76, {"--dump", "71:played.json"}), 0) << errors;
    EXPECT_EQ(steppedBall, Named(LevelEntities("played.json"), "Ball")->record);
}

// The step count stays within 1 to 60 whatever is typed into its box.
TEST_F(ViewportTest, ATypedStepCountIsKeptWithinItsRange) {
    std::string script;
    int frame = 2;
    for (const std::vector<std::string>& digits : {std::vector<std::string>{"9", "9", "9", "9"}, {"0"}}) {
        script += TypeIntoStepCount(frame, digits);
        frame += 20;
    }
    ASSERT_EQ(Run(script, 44, {"--dump", "21:huge.json", "--dump", "41:zero.json"}), 0) << errors;
    EXPECT_EQ(Dump("huge.json")["stepCount"].GetInt(), 60);
    EXPECT_EQ(Dump("zero.json")["stepCount"].GetInt(), 1);
}

// Clicks on the picture reach the editor's selection only while it edits a stopped game.
// Play pressed while running stops, as Stop does.
TEST_F(ViewportTest, AClickOnThePictureSelectsTheEntityUnderItOnlyWhileEditing) {
    std::string script = Click(2, PLAY) + Click(8, CRATE_ON_PICTURE);
    script += Click(16, PLAY) + Click(24, CRATE_ON_PICTURE);
    ASSERT_EQ(Run(script, 32, {"--dump", "14:playing.json", "--dump", "30:editing.json"}), 0) << errors;
    EXPECT_TRUE(Flag("playing.json", "running"));
    EXPECT_FALSE(Named(LevelEntities("playing.json"), "Crate")->selected);
    EXPECT_TRUE(Named(LevelEntities("editing.json"), "Crate")->selected);
    EXPECT_FALSE(Named(LevelEntities("editing.json"), "Ball")->selected);
    EXPECT_FALSE(Flag("editing.json", "running"));
}

// The selection a click on the picture makes does not wait for the "Hierarchy" window: it
// takes effect with that window collapsed.
TEST_F(ViewportTest, AClickOnThePictureSelectsWithTheHierarchyCollapsed) {
    const std::string script = Click(2, HIERARCHY_COLLAPSE) + Click(8, CRATE_ON_PICTURE);
    ASSERT_EQ(Run(script, 16, {"--screenshot", "1:open.png", "--screenshot", "7:collapsed.png", "--dump",
                               "14:picked.json"}),
              0)
        << errors;
    EXPECT_GT(RegionDifference(folder / "open.png", folder / "collapsed.png", 0, 60, 250, 300), 5.0)
        << "the hierarchy's list is gone";
    EXPECT_TRUE(Named(LevelEntities("picked.json"), "Crate")->selected);
    EXPECT_FALSE(Named(LevelEntities("picked.json"), "Ball")->selected);
}

// The picture is drawn at the size the viewport shows it, with the world area the window
// shows: made smaller, it shows the same scene sharp at half the size, and a click on the
// Crate where it now lies selects it (the mouse maps through the picture, not its pixels).
TEST_F(ViewportTest, AResizedViewportShowsTheSameViewSharpAndPicksThroughIt) {
    const std::string script = Drag(2, VIEWPORT_GRIP, HALF_SIZE_GRIP) + Click(14, CRATE_ON_HALF_PICTURE);
    ASSERT_EQ(Run(script, 22, {"--screenshot", "1:whole.png", "--screenshot", "12:half.png", "--dump", "20:picked.json"}),
              0)
        << errors;
    struct View {
        const char* shot;
        int crateX, crateY;  // the Crate's centre on the screen
        int half;            // half its side on the screen, and a margin of black around it
    };
    for (const View& view : {View{"whole.png", 527, 297, 28 + 12}, View{"half.png", 396, 195, 14 + 10}}) {
        SCOPED_TRACE(view.shot);
        const fs::path shot = folder / view.shot;
        const int x = view.crateX, y = view.crateY, reach = view.half;
        EXPECT_GT(MeanColour(shot, x - 5, y - 5, x + 5, y + 5)[0], 230.0) << "the Crate's white at its centre";
        EXPECT_LT(MeanColour(shot, x - reach - 4, y - 4, x - reach, y + 4)[0], 20.0) << "black left of it";
        EXPECT_LT(MeanColour(shot, x + reach, y - 4, x + reach + 4, y + 4)[0], 20.0) << "black right of it";
        EXPECT_EQ(GreyPixels(shot, x - reach, y - reach, x + reach, y + reach), 0) << "its edges are sharp";
    }
    EXPECT_TRUE(Named(LevelEntities("picked.json"), "Crate")->selected);
    EXPECT_FALSE(Named(LevelEntities("picked.json"), "Ball")->selected);
}

// Q / W / E choose the gizmo operation while editing, not while the game runs; the Pause
// button shows red while the game is not running.
TEST_F(ViewportTest, GizmoKeysActOnlyWhileEditingAndPauseShowsRedWhileStopped) {
    std::string script = Click(0, PLAY) + At(6) + " down W\n" + At(7) + " up W\n" + Click(10, STOP);
    script += At(14) + " mouse " + PICTURE_CENTRE + "\n" + At(18) + " down E\n" + At(19) + " up E\n";
    ASSERT_EQ(Run(script, 24, {"--screenshot", "9:running.png", "--screenshot", "16:editing.png", "--screenshot",
                               "22:scale.png"}),
              0)
        << errors;
    // The W pressed while running left "Translate" chosen.
    EXPECT_LT(RegionDifference(folder / "running.png", folder / "editing.png", TRANSLATE_RADIO.x0, TRANSLATE_RADIO.y0,
                               TRANSLATE_RADIO.x1, TRANSLATE_RADIO.y1),
              1.0);
    for (const Box& box : {TRANSLATE_RADIO, SCALE_RADIO})
        EXPECT_GT(RegionDifference(folder / "editing.png", folder / "scale.png", box.x0, box.y0, box.x1, box.y1), 5.0)
            << "E chose Scale while editing";
    const std::array<double, 3> stopped = MeanColour(folder / "editing.png", PAUSE_BUTTON.x0, PAUSE_BUTTON.y0,
                                                     PAUSE_BUTTON.x1, PAUSE_BUTTON.y1);
    const std::array<double, 3> running = MeanColour(folder / "running.png", PAUSE_BUTTON.x0, PAUSE_BUTTON.y0,
                                                     PAUSE_BUTTON.x1, PAUSE_BUTTON.y1);
    EXPECT_GT(stopped[0], stopped[2] + 20.0) << "red while stopped";
    EXPECT_LT(running[0], running[2]) << "the style's blue while running";
}

TEST_F(ViewportTest, DroppedFilesLoadLevelsEvenWhilePlayingAndRefuseTheRest) {
    // A picture and then the prefab list are refused with the "File Error" popup, closed each
    // time; the level is kept.
    std::string script = Click(2, ASSETS_FOLDER) + Drag(7, FIRST_FILE, PICTURE_CENTRE) + Click(15, FILE_ERROR_CLOSE);
    script += Click(20, ARCHETYPES_FOLDER) + Drag(25, FIRST_FILE, PICTURE_CENTRE) + Click(33, FILE_ERROR_CLOSE);
    // A level file dropped while playing loads it and returns to editing.
    script += Click(37, PLAY) + Click(42, LEVELS_FOLDER) + Drag(47, FIRST_FILE, PICTURE_CENTRE);
    ASSERT_EQ(Run(script, 60, {"--screenshot", "14:popup.png", "--screenshot", "19:closed.png", "--dump",
                               "38:refused.json", "--dump", "46:playing.json", "--dump", "58:dropped.json"}),
              0)
        << errors;
    EXPECT_NE(errors.find("\"Black.png\" is neither a level nor a prefab"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"Archetypes.json\" is neither a level nor a prefab"), std::string::npos) << errors;
    EXPECT_GT(RegionDifference(folder / "popup.png", folder / "closed.png", 456, 324, 822, 394), 10.0)
        << "the popup shows, and Close takes it away";
    EXPECT_EQ(Dump("refused.json")["level"].GetString(), std::string(FIXTURE_LEVEL));
    EXPECT_EQ(LevelEntities("refused.json").size(), 2u);
    EXPECT_TRUE(Flag("playing.json", "running"));
    EXPECT_EQ(Dump("dropped.json")["level"].GetString(), std::string("Level 1.json"));
    EXPECT_FALSE(Flag("dropped.json", "running"));
    EXPECT_FALSE(Flag("dropped.json", "paused"));
    EXPECT_TRUE(LevelEntities("dropped.json").empty()) << "the fixture's entities are gone";
}

}  // namespace
