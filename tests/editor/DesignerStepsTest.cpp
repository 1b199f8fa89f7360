// What a designer does and expects to take back: making an entity a root again, a prefab
// dropped on the viewport, the fields no file keeps, the level-wide panel and the layers all
// become undo steps; a save while the game runs writes the level as play found it; "New
// Scene" starts a fresh history with the crosshair and menus; a failed save says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorMenus.h"
#include "editor/HierarchyWindow.h"
#include "editor/InspectorRules.h"
#include "editor/InspectorWindow.h"
#include "editor/LevelSaving.h"
#include "editor/ViewportWindow.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SaveComponent.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/StatsComponent.h"
#include "tests/support/FileText.h"
#include "tests/support/TestWorld.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;
using Testing::ReadAll;

// Matches a part of any console line. Old lines would match too, which is why SetUp empties the
// console before each test.
bool ConsoleSays(const std::string& text) {
    for (const std::string& line : ConsoleLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// World, history and console are shared by the whole process, so SetUp brings all three back to a
// known state. Tests can then expect exact undo counts and messages.
class DesignerStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        EditorHistory().Clear();
        ConsoleLines().clear();
        World().Systems().Mode().Stop();  // editing
    }

    // Makes an entity without recording a step, so a test decides for itself what enters the
    // history. The hierarchy info is taken by reference; with a copy, the name and id would never
    // reach the world.
    static Entity Make(const std::string& name) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        world.AddComponent(entity, TransformComponent{});
        world.AddComponent(entity, SaveComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.entity = entity;
        return entity;
    }
};

TEST_F(DesignerStepsTest, MakeRootTurnsAChildIntoARootAsOneStepAndLeavesARootAlone) {
    const Entity parent = Make("Parent");
    const Entity child = Make("Child");
    ASSERT_TRUE(DropOnEntry(parent, child));
    // The setup drop must not count as a step, so the history is emptied before the counts below
    // are read.
    EditorHistory().Clear();
    EXPECT_FALSE(MakeRoot(parent));
    EXPECT_EQ(EditorHistory().UndoCount(), 0u);

    // The child's parent goes from Parent to none, back with Undo and to none again with Redo, all
    // through a single step.
    ASSERT_TRUE(MakeRoot(child));
    EXPECT_EQ(World().GetHierarchyInfo(child).parent, NO_ENTITY);
    EXPECT_EQ(EditorHistory().UndoCount(), 1u);
    ASSERT_TRUE(EditorHistory().Undo());
    EXPECT_EQ(World().GetHierarchyInfo(child).parent, parent);
    ASSERT_TRUE(EditorHistory().Redo());
    EXPECT_EQ(World().GetHierarchyInfo(child).parent, NO_ENTITY);
}

TEST_F(DesignerStepsTest, APrefabDroppedOnTheViewportIsOneStepThatUndoRemoves) {
    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    factory.LoadArchetypes();
    ASSERT_FALSE(factory.archetypes.empty());
    // Takes whichever prefab comes first, so the test does not depend on a certain archetype file.
    const std::string prefab = factory.archetypes.begin()->first;
    Make("Earlier edit");
    // Records the entity just made, the last in the active list, as an older step. The drop must
    // add a second one, and a single Undo must leave this one in place.
    EditorHistory().RecordCreated({World().GetActiveEntities().back()});
    const std::size_t before = World().GetActiveEntities().size();

    ASSERT_TRUE(ApplyDrop(MakeFileRecord("Resources/Archetypes", prefab + ".json")));
    // Asks only for more entities than before, as a prefab may bring more than one.
    ASSERT_GT(World().GetActiveEntities().size(), before) << prefab;
    EXPECT_EQ(EditorHistory().UndoCount(), 2u);
    ASSERT_TRUE(EditorHistory().Undo());
    // Processes pending deletions before counting, so an entity that the undo only queued for
    // removal is not counted.
    World().ProcessEntityDeletions();
    EXPECT_EQ(World().GetActiveEntities().size(), before) << "the drop is undone, not the earlier edit";
}

// Each field is changed inside one gesture, as the inspector brackets its widgets.
TEST_F(DesignerStepsTest, FieldsNoFileKeepsAreUndoSteps) {
    // One row of the table: add gives the entity its component, read turns the field into text so
    // that bools and numbers compare alike, and change writes another value.
    struct Case {
        const char* field;
        std::function<void(Entity)> add;
        std::function<std::string(Entity)> read;
        std::function<void(Entity)> change;
    };
    EcsWorld& world = World();
    const Case cases[] = {
        {"Component Active", [](Entity) {},
         [&world](Entity e) { return std::to_string(world.GetComponent<TransformComponent>(e).active); },
         [&world](Entity e) { world.GetComponent<TransformComponent>(e).active = false; }},
        {"Fading In?", [&world](Entity e) { world.AddComponent(e, FadeComponent{}); },
         [&world](Entity e) { return std::to_string(world.GetComponent<FadeComponent>(e).fadingIn); },
         [&world](Entity e) { world.GetComponent<FadeComponent>(e).fadingIn = false; }},
        {"masking Active?", [&world](Entity e) { world.AddComponent(e, MaskingComponent{}); },
         [&world](Entity e) { return std::to_string(world.GetComponent<MaskingComponent>(e).maskActive); },
         [&world](Entity e) { world.GetComponent<MaskingComponent>(e).maskActive = false; }},
        {"stats Level", [&world](Entity e) { world.AddComponent(e, StatsComponent{}); },
         [&world](Entity e) { return std::to_string(world.GetComponent<StatsComponent>(e).level); },
         [&world](Entity e) { world.GetComponent<StatsComponent>(e).level = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EditorHistory().Clear();
        const Entity entity = Make(c.field);
        // The component is added and its value read before the gesture opens. The step therefore
        // holds only the field change, and Undo must restore the value while the component stays.
        c.add(entity);
        const std::string original = c.read(entity);
        EditorHistory().BeginEdit(entity);
        c.change(entity);
        EditorHistory().EndEdit(entity);
        const std::string changed = c.read(entity);
        // If change wrote the value the field already had, there would be nothing to undo, so the
        // row stops here.
        ASSERT_NE(changed, original);
        ASSERT_EQ(EditorHistory().UndoCount(), 1u);
        ASSERT_TRUE(EditorHistory().Undo());
        EXPECT_EQ(c.read(entity), original);
        ASSERT_TRUE(EditorHistory().Redo());
        EXPECT_EQ(c.read(entity), changed);
    }
}

TEST_F(DesignerStepsTest, TheLevelPanelAndTheLayersAreUndoSteps) {
    AddLevelParts();
    CameraState& camera = CameraState::Instance();
    auto physics = World().GetSystem<PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    // These values are set outside any gesture and form the state that Undo must return to,
    // whatever an earlier test left in the shared objects.
    camera.minBounds = {-100.f, -50.f};
    camera.levelZoom = 1.25f;
    PlayerStatus::Instance().startPosition = {10.f, 20.f};
    physics->gravity.y = -9.5f;
    const std::string settings = LevelSettingsText();

    // Camera, player start and physics belong to different objects, yet everything changed between
    // these two calls must become one step.
    EditorHistory().BeginPartEdit(LEVEL_PART);
    camera.minBounds = {-300.f, -70.5f};
    // Changing relative to the present value, here and for gravityEnabled below, makes a
    // difference certain without knowing what the value was.
    camera.maxBounds.y += 33.f;
    camera.levelZoom = 2.f;
    PlayerStatus::Instance().startPosition = {-4.f, 8.125f};
    physics->gravity.y = -20.f;
    physics->gravityEnabled = !physics->gravityEnabled;
    EditorHistory().EndPartEdit(LEVEL_PART);
    const std::string changed = LevelSettingsText();
    ASSERT_NE(changed, settings);
    ASSERT_EQ(EditorHistory().UndoCount(), 1u);
    ASSERT_TRUE(EditorHistory().Undo());
    EXPECT_EQ(LevelSettingsText(), settings);
    // Reads the objects themselves too, so the result does not rest on the settings text alone.
    EXPECT_EQ(camera.minBounds, glm::vec2(-100.f, -50.f));
    EXPECT_EQ(PlayerStatus::Instance().startPosition, glm::vec2(10.f, 20.f));
    ASSERT_TRUE(EditorHistory().Redo());
    EXPECT_EQ(LevelSettingsText(), changed);

    LayerManager& layers = LayerManager::Instance();
    // Gives the layers their starting names, on which the ids below depend: layer 1 is \"Light\"
    // and the next added layer gets id 3.
    layers.Reset();
    EditorHistory().BeginPartEdit(LAYERS_PART);
    ASSERT_TRUE(layers.AddLayer("Water Level"));
    EditorHistory().EndPartEdit(LAYERS_PART);
    // A second gesture makes the removal its own step. The first Undo then brings \"Light\" back
    // at 1, and the second takes \"Water Level\" away, so its id reads -1.
    EditorHistory().BeginPartEdit(LAYERS_PART);
    layers.RemoveLayer(1);
    EditorHistory().EndPartEdit(LAYERS_PART);
    ASSERT_TRUE(EditorHistory().Undo());
    EXPECT_EQ(layers.GetLayerName(1), "Light");
    ASSERT_TRUE(EditorHistory().Undo());
    EXPECT_EQ(layers.GetLayerId("Water Level"), -1);
    // Only the adding is redone; the removal stays on the redo list, so \"Water Level\" stands at
    // 3 with \"Light\" still below it.
    ASSERT_TRUE(EditorHistory().Redo());
    EXPECT_EQ(layers.GetLayerName(3), "Water Level") << "a name with a space comes back whole";
    // The layers outlive this test, so they are put back for the next one.
    layers.Reset();
}

// Stopping and saving in a folder of its own.
class DocumentTest : public DesignerStepsTest {
protected:
    void SetUp() override {
        // The base setup runs first, since the steps below build on a fresh test world.
        DesignerStepsTest::SetUp();
        folder = fs::path(::testing::TempDir()) / ("vantor-designer-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources/Levels");
        // The tests run with this folder as working directory, where relative paths no longer
        // reach the source tree, so the archetypes are copied in.
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources/Archetypes", folder / "Resources/Archetypes");
        // Remembered before the change of directory, because TearDown needs it to return.
        previous = fs::current_path();
        fs::current_path(folder);
        SceneManager::Instance().objectFactory.maxEntityCount = 0;
        SceneManager::Instance().currentLevel = "Level 5.json";
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted; otherwise its working directory
        // would be gone and later relative paths would fail.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // The path is relative, so it points into the test's folder only between SetUp and TearDown.
    static fs::path Level(const std::string& name) { return fs::path("Resources/Levels") / name; }

    fs::path folder;
    fs::path previous;
};

TEST_F(DocumentTest, ASaveWhileTheGameRunsWritesTheLevelAsPlayFoundIt) {
    const Entity crate = Make("Crate");
    // This save is made while editing and gives the text that the save during play must reproduce.
    ASSERT_TRUE(LevelSaving::Instance().Save("Level 5.json"));
    const std::string saved = ReadAll(Level("Level 5.json"));
    ASSERT_NE(saved.find("Name{Crate}"), std::string::npos);

    World().Systems().Mode().Run();
    // The level has to be kept before the changes below, since the later save writes this kept
    // state and not the running one.
    LevelSaving::Instance().KeepDocument();
    // What the game does while it plays: a script moves the crate, another renames it.
    World().GetComponent<TransformComponent>(crate).position = {123.f, 456.f};
    World().GetHierarchyInfo(crate).name = "Moved";
    ASSERT_TRUE(LevelSaving::Instance().Save("Level 5.json"));
    // The file would also be equal if the second save had written nothing, so the console line is
    // checked as well.
    EXPECT_EQ(ReadAll(Level("Level 5.json")), saved);
    EXPECT_TRUE(ConsoleSays("as it was when play started"));
}

TEST_F(DocumentTest, NewSceneStartsAnEmptyHistoryWithTheCrosshairAndTheMenus) {
    SceneManager::Instance().objectFactory.LoadArchetypes();
    const Entity old = Make("Old level's object");
    // With one step recorded, a count of 0 after NewScene shows that the history was emptied.
    EditorHistory().RecordCreated({old});
    NewScene();
    EXPECT_EQ(EditorHistory().UndoCount(), 0u);
    EXPECT_FALSE(EditorHistory().Undo());
    auto menus = World().GetSystem<MenuControllerSystem>();
    ASSERT_NE(menus, nullptr);
    ASSERT_FALSE(menus->menuEntities.empty());
    // Every slot below MADE_AT_LOAD must already hold an entity when NewScene returns, with the
    // crosshair in slot 0.
    for (std::size_t slot = 0; slot < MenuControllerSystem::MADE_AT_LOAD; ++slot)
        EXPECT_TRUE(menus->SlotEntity(slot) != NO_ENTITY);
    EXPECT_EQ(World().GetHierarchyInfo(menus->SlotEntity(0)).name, "crosshair");
    EXPECT_FALSE(World().Systems().Mode().Running());
}

TEST_F(DocumentTest, AFailedSaveSaysWhyInTheConsole) {
    // Level files write a name between braces, as in Name{Crate}, so a name with a brace of its
    // own must make the save fail.
    World().GetHierarchyInfo(Make("bad{name")).name = "bad{name";
    EXPECT_FALSE(LevelSaving::Instance().Save("Level 5.json"));
    EXPECT_TRUE(ConsoleSays("could not save \"Level 5.json\": Entity")) << "the reason, not only the outcome";
    EXPECT_TRUE(ConsoleSays("\"bad{name\" cannot be saved"));

    // The entity with the bad name has to go first, or the next save could fail for the same
    // reason and never reach the folder.
    World().DestroyAllEntities();
    fs::remove_all("Resources/Levels");
    // A plain file now stands where the folder was, so the system refuses any path below it with
    // \"Not a directory\".
    std::ofstream("Resources/Levels") << "not a folder";
    EXPECT_FALSE(LevelSaving::Instance().Save("Level 5.json"));
    EXPECT_TRUE(ConsoleSays("Not a directory")) << "the system's reason";
}

}  // namespace
}  // namespace Vantor
