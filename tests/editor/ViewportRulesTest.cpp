// The viewport's rules without a window: the play controls' effect on the run flags, which
// dropped files load, how the mouse maps onto the game window, the picture's pixel size, and
// which entities get a gizmo. The window itself is driven through the executable (tests/integration).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "editor/ViewportWindow.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/TransformComponent.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {
namespace {

// The run mode belongs to the shared world, so each test starts from a fresh one with a step count
// of 5, the number that a granted step request must show as remaining.
class ViewportRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        World().Systems().Mode() = RunMode{};
        // Set after the assignment above, which replaces the whole RunMode and with it the step
        // count.
        World().Systems().Mode().SetStepCount(5);
    }
    static SystemManager& Systems() { return World().Systems(); }
    static void SetPlayState(bool running, bool paused) {
        // Stopping first drops whatever state was there. Pause comes after Run, so asking for both
        // gives a running game that is held.
        Systems().Mode().Stop();
        if (running) Systems().Mode().Run();
        if (paused) Systems().Mode().Pause();
    }
};

TEST_F(ViewportRulesTest, StepIsTakenOnlyWhilePausedSoNoRequestWaitsForTheNextPause) {
    struct Case {
        bool running, paused, requested;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        // A fresh mode for each case, so a request or steps left by one cannot count for the next.
        Systems().Mode() = RunMode{};
        Systems().Mode().SetStepCount(5);
        SetPlayState(c.running, c.paused);
        PressStep();
        EXPECT_EQ(Systems().Mode().StepRequested(), c.requested) << c.running << c.paused;
        EXPECT_EQ(Systems().Mode().StepsRemaining(), c.requested ? 5 : 0) << c.running << c.paused;
    }
}

TEST_F(ViewportRulesTest, PauseTogglesOnlyWhileRunningAndPlayWithoutSavingStartsFromTheLevelsCamera) {
    SetPlayState(false, false);
    PressPause();
    EXPECT_FALSE(Systems().Mode().Paused());

    CameraState& camera = CameraState::Instance();
    // The starting values differ from the expected ones, so a camera left untouched would fail:
    // zoom must go from 0.5 to 1.5 and the position from (900, 900) to the player's start.
    camera.levelZoom = 1.5f;
    camera.zoom = 0.5f;
    camera.position = {900.f, 900.f};
    PlayerStatus::Instance().startPosition = {-40.f, 25.f};
    appState.timeScale = 0.25f;
    PressPlayWithoutSaving();
    EXPECT_TRUE(Systems().Mode().Running());
    EXPECT_FLOAT_EQ(camera.zoom, 1.5f);
    EXPECT_EQ(camera.position, glm::vec2(-40.f, 25.f));
    EXPECT_FLOAT_EQ(appState.timeScale, 0.25f) << "the time scale is left alone";

    PressPause();
    EXPECT_TRUE(Systems().Mode().Paused());
    PressPause();
    EXPECT_FALSE(Systems().Mode().Paused());
    // Already running: it neither restarts nor moves the camera.
    camera.position = {7.f, 7.f};
    PressPlayWithoutSaving();
    EXPECT_EQ(camera.position, glm::vec2(7.f, 7.f));
}

// Stop loads the level file again, so playing edits the file does not hold would lose them.
TEST_F(ViewportRulesTest, PlayDoesNotStartWhenTheLevelCannotBeSaved) {
    SceneManager& scenes = SceneManager::Instance();
    const std::string previous = scenes.currentLevel;
    scenes.currentLevel = "../Escaped.json";  // a name the saver refuses, so nothing is written
    SetPlayState(false, false);
    // Checked with EXPECT and not ASSERT, so a failure still reaches the line that puts the shared
    // level name back.
    EXPECT_FALSE(PressPlay());
    EXPECT_FALSE(Systems().Mode().Running());
    scenes.currentLevel = previous;
}

TEST_F(ViewportRulesTest, LevelsAreToldByTheirFolderAndPrefabsByTheirLoadedName) {
    auto& archetypes = SceneManager::Instance().objectFactory.archetypes;
    // A prefab is recognised by its loaded name without ".json". This entry makes "CaveMole.json"
    // one, while "Archetypes.json" in the same folder has no entry and is refused.
    archetypes["CaveMole"] = ArchetypeRecord{};
    struct Case {
        const char* folder;
        const char* name;
        DropAction expected;
    };
    // A level needs the levels folder and the ending ".json" in lower case: "Level 3.JSON" fails
    // on the case, and "json" has no dot at all.
    const Case cases[] = {
        {"Resources/Levels", "Level 3.json", DropAction::LoadLevel},
        {"Resources/Levels", "Showcase.json", DropAction::LoadLevel},  // a level without "Level" in its name
        {"Resources", "Levels.json", DropAction::Refuse},               // the level list is no level
        {"Resources", "Config.json", DropAction::Refuse},
        {"Resources/Archetypes", "CaveMole.json", DropAction::InstantiatePrefab},
        {"Resources/Archetypes", "Archetypes.json", DropAction::Refuse},  // the prefab list is no prefab
        {"Resources/Archetypes", "Level 4.json", DropAction::Refuse},      // a level's name outside the levels
        {"Resources/Assets", "CaveMole.png", DropAction::Refuse},
        {"Resources/Levels", "Level 3.JSON", DropAction::Refuse},
        {"Resources/Levels", "json", DropAction::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDrop(MakeFileRecord(c.folder, c.name)), c.expected) << c.folder << "/" << c.name;
    archetypes.erase("CaveMole");
}

// Run in a folder of its own, holding a level file cut short.
TEST_F(ViewportRulesTest, ATruncatedLevelDroppedWhilePlayingLeavesTheSceneAndThePlay) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-drop-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Resources/Levels");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // The text breaks off inside a key, so it cannot parse. The path is relative and needs the
    // directory change above.
    std::ofstream("Resources/Levels/Level 9.json") << "{\n    \"MaxEntityCount\": 2,\n    \"Entit";
    const Entity kept = World().CreateEntity();
    SetPlayState(true, false);

    // The result tells whether the drop was of a kind that loads, not whether the load succeeded.
    // The level must be found unreadable before the scene is cleared, or the entity made above
    // would be lost.
    EXPECT_TRUE(ApplyDrop(MakeFileRecord("Resources/Levels", "Level 9.json"))) << "a level, not a File Error";
    EXPECT_TRUE(World().IsAlive(kept));
    EXPECT_TRUE(Systems().Mode().Running());
    EXPECT_NE(SceneManager::Instance().currentLevel, "Level 9.json");
    fs::current_path(previous);
    fs::remove_all(folder);
}

TEST_F(ViewportRulesTest, TheMouseMapsOntoTheGameWindowThroughTheStretchedPicture) {
    const glm::vec2 window{1280.f, 720.f};
    const glm::vec2 imageMin{256.f, 93.f};
    const glm::vec2 imageSize{768.f, 400.f};
    struct Case {
        glm::vec2 mouse, expected;
    };
    // Each axis is (mouse - imageMin) / imageSize * window. For the middle, (640 - 256) / 768 *
    // 1280 = 640 and (293 - 93) / 400 * 720 = 360. Nothing is clamped: x 100 gives -156 / 768 *
    // 1280 = -260.
    const Case cases[] = {
        {{256.f, 93.f}, {0.f, 0.f}},
        {{1024.f, 493.f}, {1280.f, 720.f}},
        {{640.f, 293.f}, {640.f, 360.f}},
        {{100.f, 50.f}, {-260.f, -77.4f}},  // off the picture: outside the window
    };
    for (const Case& c : cases) {
        const glm::vec2 mapped = MapToGameWindow(c.mouse, imageMin, imageSize, window);
        EXPECT_NEAR(mapped.x, c.expected.x, 1e-3f) << c.mouse.x;
        EXPECT_NEAR(mapped.y, c.expected.y, 1e-3f) << c.mouse.y;
    }
    // A collapsed window leaves no picture to map through.
    EXPECT_EQ(MapToGameWindow({300.f, 300.f}, imageMin, {0.f, 400.f}, window), glm::vec2(0.f, 0.f));
}

TEST_F(ViewportRulesTest, ThePictureIsDrawnWithOnePixelPerShownPixelWithinTheWindowsSize) {
    const glm::vec2 window{1280.f, 720.f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec2 imageSize, scale;
        glm::ivec2 expected;
    };
    // Each axis is the shown size times the scale, rounded and held between 1 and the window's
    // size: 396.6 gives 397, 400 * 2 gives 800, 3000 gives 1280 and -20 gives 1. A NaN also has to
    // end at 1, since converting it to an integer is undefined.
    const Case cases[] = {
        {"the first-use layout", {752.f, 397.f}, {1.f, 1.f}, {752, 397}},
        {"fractions round", {752.4f, 396.6f}, {1.f, 1.f}, {752, 397}},
        {"a display of two pixels a unit", {400.f, 200.f}, {2.f, 2.f}, {800, 400}},
        {"larger than the window", {3000.f, 500.f}, {1.f, 1.f}, {1280, 500}},
        {"collapsed", {0.f, 0.f}, {1.f, 1.f}, {1, 1}},
        {"negative room", {-20.f, 300.f}, {1.f, 1.f}, {1, 300}},
        {"not a number", {nan, 300.f}, {1.f, 1.f}, {1, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PicturePixels(c.imageSize, c.scale, window), c.expected);
    }
    // With a window of 0 the upper limit lies below the lower one; the lower limit of 1 wins.
    EXPECT_EQ(PicturePixels({300.f, 200.f}, {1.f, 1.f}, {0.f, 0.f}), glm::ivec2(1, 1)) << "no window yet";
}

TEST_F(ViewportRulesTest, GizmosGoToSelectedEntitiesWhosePositionLiesInTheViewEdgesIncluded) {
    EcsWorld& world = World();
    // Builds one entity per combination of place, selection and transform. A selected entity
    // without a transform has no position to test against the view.
    const auto make = [&world](glm::vec2 at, bool selected, bool withTransform) {
        const Entity entity = world.CreateEntity();
        if (withTransform) {
            TransformComponent transform;
            transform.position = at;
            world.AddComponent(entity, transform);
        }
        world.GetHierarchyInfo(entity).selected = selected;
        return entity;
    };
    const Entity inside = make({0.f, 0.f}, true, true);
    // This is a corner: x equals the view's maximum and y its minimum, so both comparisons must
    // include the edge.
    const Entity onEdge = make({100.f, -50.f}, true, true);
    make({0.f, 0.f}, false, true);      // not selected
    make({100.1f, 0.f}, true, true);    // just outside
    make({0.f, 0.f}, true, false);      // no transform
    AABB view;
    view.min = {-100.f, -50.f};
    view.max = {100.f, 50.f};
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces. The comparison also fixes the order, which is that of creation here.
    EXPECT_EQ(GizmoTargets(view), (std::vector<Entity>{inside, onEdge}));
}

}  // namespace
}  // namespace Vantor::Testing
