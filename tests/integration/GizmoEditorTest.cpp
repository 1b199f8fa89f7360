// The gizmo in the editor's viewport through the real executable (--editor --input --dump
// --screenshot): drags of its handles move, scale and turn the selected entity by what the
// mouse travelled on the game's picture, and the handles are drawn on the entity.
//
// Each run works on a copy of Resources/ in a temporary folder with the viewport's fixture
// level "Level 3.json" (a static Crate of 150 x 150 at (-300, 0) and a Ball). No imgui.ini
// exists there, so the windows take their first-use layout on the 1280 x 720 display: the
// game's picture is the 752 x 409 rectangle at (264, 93), showing the camera's 2000 x 1125
// world units around (0, 0).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <stb/stb_image.h>

#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

constexpr float PICTURE_LEFT = 264.f, PICTURE_TOP = 93.f, PICTURE_WIDTH = 752.f, PICTURE_HEIGHT = 409.f;
constexpr float VIEW_HALF_WIDTH = 1000.f, VIEW_HALF_HEIGHT = 562.5f;
constexpr float UNITS_PER_PIXEL = 2.f * VIEW_HALF_WIDTH / PICTURE_WIDTH;
constexpr const char* STOP = "376 57";
constexpr const char* CRATE_ON_PICTURE = "527 297";
constexpr const char* NOTHING_ON_PICTURE = "700 450";
// The hierarchy's entries of the fixture's two entities (after the thirteen menu entities
// made at load).
constexpr const char* CRATE_ENTRY = "40 320";
constexpr const char* BALL_ENTRY = "40 337";
// Selecting an entry moves the camera to the entity: it shows at the picture's centre.
constexpr float PICTURE_CENTRE_X = PICTURE_LEFT + PICTURE_WIDTH / 2.f, PICTURE_CENTRE_Y = PICTURE_TOP + PICTURE_HEIGHT / 2.f;
constexpr const char* FIXTURE_LEVEL = "Level 3.json";
// The centre handle's colour (translate and scale).
constexpr unsigned char CENTRE_RGB[3] = {70, 130, 255};

using Vantor::Testing::ReadAll;

std::string At(int frame) { return std::to_string(frame); }

std::string Point(float x, float y) { return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)); }

// A click at `point`: the mouse rests there two frames first, so the game's cursor (one
// frame behind the editor's picture) is on the point when the button goes down.
std::string Click(int frame, const std::string& point) {
    return At(frame) + " mouse " + point + "\n" + At(frame + 2) + " down LMB\n" + At(frame + 3) + " up LMB\n";
}

// A drag from `from` by (dx, dy) pixels over seven frames from `frame`, with Ctrl held when
// `snap`; the mouse rests on `from` as for a click, so the press would also pick what lies
// there, and then leaves the picture's objects so that no handle shows its hover.
std::string DragBy(int frame, float fromX, float fromY, float dx, float dy, bool snap = false) {
    std::string lines = At(frame) + " mouse " + Point(fromX, fromY) + "\n";
    if (snap) lines += At(frame) + " down Ctrl\n";
    lines += At(frame + 2) + " down LMB\n";
    lines += At(frame + 3) + " mouse " + Point(fromX + dx / 3.f, fromY + dy / 3.f) + "\n";
    lines += At(frame + 4) + " mouse " + Point(fromX + dx, fromY + dy) + "\n";
    lines += At(frame + 5) + " up LMB\n";
    if (snap) lines += At(frame + 5) + " up Ctrl\n";
    return lines + At(frame + 6) + " mouse " + NOTHING_ON_PICTURE + "\n";
}

std::string Key(int frame, const char* key) { return At(frame) + " down " + key + "\n" + At(frame + 1) + " up " + key + "\n"; }

// Where a world point shows on the screen.
float ScreenX(float worldX) { return PICTURE_LEFT + (worldX + VIEW_HALF_WIDTH) / (2.f * VIEW_HALF_WIDTH) * PICTURE_WIDTH; }
float ScreenY(float worldY) { return PICTURE_TOP + (VIEW_HALF_HEIGHT - worldY) / (2.f * VIEW_HALF_HEIGHT) * PICTURE_HEIGHT; }

struct Transform {
    float x = NAN, y = NAN, sx = NAN, sy = NAN, rotation = NAN;
};

class EditorGizmoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-gizmo-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "tests/data/viewport" / FIXTURE_LEVEL,
                      folder / "Resources/Levels" / FIXTURE_LEVEL);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the editor on the fixture for `frames` frames, one fixed step a frame, after Stop
    // (into editing) and a click that selects the Crate: the script goes on from frame 14.
    int Run(const std::string& script, int frames, std::vector<std::string> extra) {
        std::ofstream(folder / "input.txt") << Click(2, STOP) + Click(8, CRATE_ON_PICTURE) + script;
        std::vector<std::string> arguments{"--editor", "--frame-time", "0.016667", "--input", "input.txt", "--level",
                                           FIXTURE_LEVEL, "--frames", std::to_string(frames)};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        int exitCode = -1;
        if (!Vantor::Testing::RunGameIn(folder, arguments, exitCode)) return -1;
        errors = ReadAll(folder / "stderr.txt");
        return exitCode;
    }

    // Whether two dumps hold the same entities with the same records, names and links.
    bool SameEntities(const std::string& a, const std::string& b) const {
        rapidjson::Document first, second;
        first.Parse(ReadAll(folder / a).c_str());
        second.Parse(ReadAll(folder / b).c_str());
        if (!first.IsObject() || !second.IsObject() || !first.HasMember("entities") || !second.HasMember("entities"))
            return false;
        return first["entities"] == second["entities"];
    }

    // The record of the level entity `name` in a dump ("" when absent).
    std::string Record(const std::string& dumpName, const std::string& name) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / dumpName).c_str());
        if (!dump.IsObject() || !dump.HasMember("entities")) return "";
        for (const auto& value : dump["entities"].GetArray())
            if (value["name"].GetString() == name) return value["record"].GetString();
        return "";
    }

    // The Transform{x;y;sx;sy;rotation;z} of an entity (the Crate unless named) in a dump.
    Transform TransformOf(const std::string& dumpName, const std::string& name = "Crate") const {
        const std::string record = Record(dumpName, name);
        const auto start = record.find("Transform{");
        Transform transform;
        if (start == std::string::npos) return transform;
        std::istringstream fields(record.substr(start + 10));
        char separator = 0;
        fields >> transform.x >> separator >> transform.y >> separator >> transform.sx >> separator >> transform.sy >>
            separator >> transform.rotation;
        return transform;
    }

    // Whether every pixel of the 5 x 5 block around (x, y) of a screenshot has `rgb`.
    bool BlockHasColour(const std::string& shot, float x, float y, const unsigned char (&rgb)[3]) const {
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load((folder / shot).c_str(), &width, &height, &channels, 3);
        bool all = pixels != nullptr;
        for (int dy = -2; all && dy <= 2; ++dy)
            for (int dx = -2; all && dx <= 2; ++dx) {
                const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
                if (px < 0 || py < 0 || px >= width || py >= height) {
                    all = false;
                    break;
                }
                const unsigned char* at = pixels + (static_cast<std::size_t>(py) * width + px) * 3;
                all = at[0] == rgb[0] && at[1] == rgb[1] && at[2] == rgb[2];
            }
        stbi_image_free(pixels);
        return all;
    }

    fs::path folder;
    std::string errors;
};

TEST_F(EditorGizmoTest, HandlesSitOnTheEntityAndDragsMoveScaleAndTurnIt) {
    const float crateX = ScreenX(-300.f), crateY = ScreenY(0.f);
    // The x arrow pulled 94 pixels right (and 20 down, which it ignores): 250 world units.
    std::string script = At(14) + " mouse " + NOTHING_ON_PICTURE + "\n";
    script += DragBy(20, crateX + 50.f, crateY, 94.f, 20.f);
    const float movedX = crateX + 94.f;
    // E: the x handle of scale pulled from 40 to 80 pixels out, with Ctrl: twice the width.
    script += Key(32, "E") + DragBy(36, movedX + 40.f, crateY, 40.f, 2.f, true);
    // W: a quarter turn on the ring, from its right to its top, with Ctrl (15-degree steps).
    script += Key(48, "W") + DragBy(52, movedX + 70.f, crateY, -70.f, -70.f, true);
    ASSERT_EQ(Run(script, 64, {"--screenshot", "18:selected.png", "--dump", "18:selected.json", "--screenshot",
                               "28:moved.png", "--dump", "28:moved.json", "--dump", "44:scaled.json", "--dump",
                               "62:turned.json"}),
              0)
        << errors;

    const Transform selected = TransformOf("selected.json");
    EXPECT_FLOAT_EQ(selected.x, -300.f);
    EXPECT_TRUE(BlockHasColour("selected.png", crateX, crateY, CENTRE_RGB)) << "the centre handle on the Crate";

    const Transform moved = TransformOf("moved.json");
    EXPECT_NEAR(moved.x, -300.f + 94.f * UNITS_PER_PIXEL, 0.01f);
    EXPECT_FLOAT_EQ(moved.y, 0.f);
    EXPECT_FLOAT_EQ(moved.sx, 150.f);
    EXPECT_TRUE(BlockHasColour("moved.png", ScreenX(moved.x), crateY, CENTRE_RGB)) << "the handle moved with it";
    EXPECT_FALSE(BlockHasColour("moved.png", crateX, crateY, CENTRE_RGB)) << "and left its old place";

    const Transform scaled = TransformOf("scaled.json");
    EXPECT_FLOAT_EQ(scaled.sx, 300.f);
    EXPECT_FLOAT_EQ(scaled.sy, 150.f);
    EXPECT_FLOAT_EQ(scaled.x, moved.x);

    const Transform turned = TransformOf("turned.json");
    EXPECT_NEAR(turned.rotation, 1.5708f, 1e-4f);
    EXPECT_FLOAT_EQ(turned.sx, 300.f);
    EXPECT_EQ(Record("turned.json", "Ball"), Record("selected.json", "Ball")) << "only the selection moves";
}

// Ctrl+Z and Ctrl+Y, two frames apart from `frame`.
std::string CtrlKey(int frame, const char* key) {
    return At(frame) + " down Ctrl\n" + Key(frame + 1, key) + At(frame + 3) + " up Ctrl\n";
}

TEST_F(EditorGizmoTest, EachDragIsOneUndoStepThatRedoBringsBack) {
    const float crateX = ScreenX(-300.f), crateY = ScreenY(0.f);
    std::string script = At(14) + " mouse " + NOTHING_ON_PICTURE + "\n";
    script += DragBy(20, crateX + 50.f, crateY, 94.f, 0.f);
    // The centre square, dragged over several frames of change.
    script += DragBy(30, crateX + 94.f, crateY, -30.f, 40.f);
    script += CtrlKey(40, "Z") + CtrlKey(47, "Z") + CtrlKey(54, "Y") + CtrlKey(61, "Y");
    ASSERT_EQ(Run(script, 70, {"--dump", "18:before.json", "--dump", "28:first.json", "--dump", "38:second.json",
                               "--dump", "45:undone.json", "--dump", "52:undoneTwice.json", "--dump",
                               "59:redone.json", "--dump", "66:redoneTwice.json"}),
              0)
        << errors;
    ASSERT_NE(TransformOf("first.json").x, TransformOf("before.json").x);
    ASSERT_NE(TransformOf("second.json").y, TransformOf("first.json").y);
    EXPECT_TRUE(SameEntities("undone.json", "first.json")) << "one Ctrl+Z undoes the whole second drag";
    EXPECT_TRUE(SameEntities("undoneTwice.json", "before.json"));
    EXPECT_TRUE(SameEntities("redone.json", "first.json"));
    EXPECT_TRUE(SameEntities("redoneTwice.json", "second.json"));
}

// A child dragged keeps its new place instead of being put back at its old offset from the
// parent, and a parent dragged takes its child along. The press on the child's handle does
// not pick what lies under it (which would select the parent, as a click on a child does).
TEST_F(EditorGizmoTest, ADraggedChildStaysAndADraggedParentTakesItsChild) {
    // The Ball's entry dropped on the Crate's makes it the Crate's child.
    std::string script = At(14) + " mouse " + BALL_ENTRY + "\n15 down LMB\n16 mouse 40 331\n17 mouse 40 325\n" +
                         "18 mouse " + CRATE_ENTRY + "\n19 mouse 42 320\n20 up LMB\n";
    script += Click(22, BALL_ENTRY) + At(26) + " mouse " + NOTHING_ON_PICTURE + "\n";
    script += DragBy(30, PICTURE_CENTRE_X, PICTURE_CENTRE_Y, 47.f, 0.f);
    script += Click(50, CRATE_ENTRY) + At(54) + " mouse " + NOTHING_ON_PICTURE + "\n";
    script += DragBy(58, PICTURE_CENTRE_X, PICTURE_CENTRE_Y, -47.f, 0.f);
    ASSERT_EQ(Run(script, 72, {"--dump", "28:parented.json", "--dump", "48:childMoved.json", "--dump",
                               "70:parentMoved.json"}),
              0)
        << errors;
    const float moved = 47.f * UNITS_PER_PIXEL;  // 125 world units
    const Transform before = TransformOf("parented.json", "Ball");
    ASSERT_FLOAT_EQ(before.x, 300.f);
    EXPECT_NEAR(TransformOf("childMoved.json", "Ball").x, 300.f + moved, 0.01f) << "13 frames after its drag";
    EXPECT_FLOAT_EQ(TransformOf("childMoved.json").x, -300.f);
    EXPECT_NEAR(TransformOf("parentMoved.json").x, -300.f - moved, 0.01f);
    EXPECT_NEAR(TransformOf("parentMoved.json", "Ball").x, 300.f, 0.01f);
    EXPECT_FLOAT_EQ(TransformOf("parentMoved.json", "Ball").y, 200.f);
}

}  // namespace
