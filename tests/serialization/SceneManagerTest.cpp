/*
 * Drives the scene manager through whole operations (load, save, clone, reload, timed transition,
 * start-up, level list) and checks what each leaves in the world, the player status and the
 * manager itself. These are singletons that outlive a test, so the tests rely on the fixture's
 * reset before each one and on its scratch folder, against which the relative Resources paths
 * resolve. Several start by loading Five.json, a level of five entities, and compare later counts,
 * names and ids with it. The table-driven tests keep one world for all rows, so a row sets again
 * what the row before it changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/core/AppState.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteParts.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/UIComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/CameraComponent.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

class SceneManagerTest : public SceneTest {};

// The level being left decides the outcome, not the one being loaded. Leaving "Level 15.json"
// records it as the previous level, while leaving "Level 16.json" keeps the older "Level 3.json".
TEST_F(SceneManagerTest, PreviousLevelFollowsExceptWhenLeavingTheHub) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        // current level, previous level before, previous level after loading
        {"Level 16.json", "Level 3.json", "Level 3.json"},
        {"Level 1.json", "None", "Level 1.json"},
        {"Level 15.json", "Level 16.json", "Level 15.json"},
    };
    for (const auto& [current, before, after] : cases) {
        // Both values are set for each row, because the load in the row before left currentLevel
        // at "Five.json" and may have moved previousLevel.
        scene.currentLevel = current;
        PlayerStatus::Instance().previousLevel = before;
        ASSERT_TRUE(scene.LoadLevel("Five.json"));
        EXPECT_EQ(PlayerStatus::Instance().previousLevel, after) << current;
        EXPECT_EQ(scene.currentLevel, "Five.json");
    }
}

// A level change lets go of the images only the left level drew; an image both levels use
// stays cached and is not read again.
TEST_F(SceneManagerTest, ALevelChangeForgetsTheImagesOnlyTheLeftLevelUsed) {
    const std::string onlyOld = "Resources/Assets/Crate.png", shared = "Resources/Assets/Panel.png";
    const std::string onlyNew = "Resources/Assets/GemSheet.png";
    // Saves a level with one default object per image, each object's sprite replaced by one read
    // from text. A failing ASSERT leaves only the lambda, not the test; the ASSERT on the later
    // LoadLevel then stops the test if the file is not there.
    const auto makeLevel = [&](const std::string& name, const std::vector<std::string>& images) {
        scene.StartEmptyLevel(name);
        for (const std::string& image : images)
            world.GetComponent<SpriteComponent>(scene.CreateGameObject()).Deserialize(image + ";1;1;1;1;");
        ASSERT_TRUE(scene.SaveLevel(name));
    };
    makeLevel("Old.json", {onlyOld, shared});
    makeLevel("New.json", {shared, onlyNew});
    // What the renderer does first for each sprite it draws.
    const auto drawEverySprite = [&] {
        for (const Entity entity : world.GetActiveEntities())
            if (world.HasComponent<SpriteComponent>(entity)) LoadMissingTexture(world.GetComponent<SpriteComponent>(entity));
    };
    TextureManager& textures = TextureManager::Instance();
    // Building the levels came first, so the release also covers whatever that put in the cache,
    // and the checks below see only what the loads and draws of this test bring in.
    textures.Release();

    ASSERT_TRUE(scene.LoadLevel("Old.json"));
    drawEverySprite();
    ASSERT_TRUE(textures.IsCached(onlyOld));
    ASSERT_TRUE(textures.IsCached(shared));
    // The count runs on across loads, so the check needs this starting value. Had the shared image
    // been dropped and read again, the second draw would add 2 instead of 1.
    const std::size_t decodes = textures.DecodeCount();
    ASSERT_TRUE(scene.LoadLevel("New.json"));
    // Checked before anything is drawn: the load itself must let go of the old image, and a later
    // draw could hide that the shared one had been dropped.
    EXPECT_FALSE(textures.IsCached(onlyOld));
    EXPECT_TRUE(textures.IsCached(shared));
    drawEverySprite();
    EXPECT_TRUE(textures.IsCached(onlyNew));
    EXPECT_EQ(textures.DecodeCount(), decodes + 1) << "only the new level's own image is read";
}

TEST_F(SceneManagerTest, DefaultObjectsAreNumberedAfterTheLoadedEntities) {
    world.CreateEntity();  // an entity of the old scene
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    EXPECT_EQ(world.GetActiveEntities().front(), 0);  // ids restart with the level
    // The count comes from the level's entities, before any default object is made. Numbering
    // starts at zero, so the next object is "Game Object 5" and the count becomes 6.
    EXPECT_EQ(scene.objectCount, 5);

    const Entity object = scene.CreateGameObject();
    const HierarchyInfo& info = world.GetHierarchyInfo(object);
    EXPECT_EQ(info.name, "Game Object 5");
    EXPECT_TRUE(info.selected);
    EXPECT_EQ(world.GetComponent<TransformComponent>(object).scale, glm::vec2(100.f, 100.f));
    EXPECT_TRUE(world.HasComponent<SaveComponent>(object));
    EXPECT_EQ(world.GetComponent<SpriteComponent>(object).texturePath, "Resources/Assets/DefaultSprite.png");
    EXPECT_EQ(scene.objectCount, 6);

    // Cameras have a counter of their own. Five.json holds a camera record, but it is not counted,
    // so the first one created here is still number 0.
    EXPECT_EQ(world.GetHierarchyInfo(scene.CreateCamera()).name, "Camera 0");
    const Entity camera = scene.CreateCamera();
    EXPECT_EQ(world.GetHierarchyInfo(camera).name, "Camera 1");
    EXPECT_TRUE(world.HasComponent<CameraComponent>(camera));

    scene.ClearScene();
    EXPECT_TRUE(world.GetActiveEntities().empty());
    EXPECT_EQ(scene.objectCount, 0);
    EXPECT_EQ(scene.cameraCount, 2);  // only rises
}

// At most two digits are read, so "Level 123.json" gives 12, and the ".json" ending is not needed.
// A name without a digit after "Level " gives false; the value is compared only when a number was
// found, so nothing is promised about it otherwise.
TEST_F(SceneManagerTest, LevelNumberComesFromTheName) {
    const std::vector<std::tuple<std::string, bool, int>> cases = {
        {"Level 1.json", true, 1}, {"Level 12.json", true, 12}, {"Level 7", true, 7},
        {"Level 123.json", true, 12}, {"Level ", false, 0}, {"Lvl", false, 0}, {"Level x.json", false, 0},
    };
    for (const auto& [name, found, number] : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(SceneManager::LevelNumber(name, value), found) << name;
        if (found) EXPECT_EQ(value, number) << name;
    }
    // Starting from 4 tells an index left alone apart from one reset to 0.
    PlayerStatus::Instance().currentLevelIndex = 4;
    scene.currentLevel = "Lvl";
    scene.StartLevel();  // no number: the index stays
    EXPECT_EQ(PlayerStatus::Instance().currentLevelIndex, 4);
    scene.currentLevel = "Level 19.json";
    scene.StartLevel();
    EXPECT_EQ(PlayerStatus::Instance().currentLevelIndex, 19);
}

TEST_F(SceneManagerTest, CloneCopiesComponentsAndNameButNotFamily) {
    const Entity parent = world.CreateEntity();
    const Entity source = world.CreateEntity();
    TransformComponent transform;
    transform.position = {3.f, 4.f};
    world.AddComponent(source, transform);
    LogicComponent logic;
    logic.aiType = AIType::Finder;
    world.AddComponent(source, logic);
    world.AddComponent(source, StatsComponent{});
    world.AddComponent(source, UIComponent{});
    HierarchyInfo& info = world.GetHierarchyInfo(source);
    info.name = "Original";
    info.tag = "Enemy";
    // The links are written straight into the record, with one entity as both parent and child.
    // That is no real family, but it gives both fields a value the clone must not take over.
    info.parent = parent;
    info.children = {parent};

    // The second argument decides about the name: true copies "Original", false (the last check)
    // leaves it empty.
    const Entity clone = scene.CloneEntity(source, true);
    EXPECT_EQ(world.GetSignature(clone), world.GetSignature(source));
    EXPECT_EQ(world.GetComponent<TransformComponent>(clone).position, glm::vec2(3.f, 4.f));
    EXPECT_EQ(world.GetComponent<LogicComponent>(clone).aiType, AIType::Finder);
    // Equal signatures alone would not show that the systems know about the clone. It must be in
    // each system's entity set exactly when the source is.
    for (const auto& [type, system] : world.Systems().Systems())
        EXPECT_EQ(system->entities.count(clone), system->entities.count(source)) << system->systemID;
    const HierarchyInfo& copy = world.GetHierarchyInfo(clone);
    EXPECT_EQ(copy.name, "Original");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.parent, NO_ENTITY);
    EXPECT_TRUE(copy.children.empty());
    EXPECT_EQ(world.GetHierarchyInfo(scene.CloneEntity(source, false)).name, "");
}

TEST_F(SceneManagerTest, ReloadLeavesPlayModeAndPause) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    // A sixth entity that is not in the file; the final count of five shows that the reload read
    // the level again instead of only resetting the mode.
    world.CreateEntity();
    // A paused mode also counts as running, so the reload has two flags to drop.
    world.Systems().Mode().Pause();
    appState.timeScale = 0.1f;
    scene.ReloadLevel();
    EXPECT_FALSE(world.Systems().Mode().Paused());
    EXPECT_FALSE(world.Systems().Mode().Running());
    EXPECT_EQ(appState.timeScale, 1.f);
    EXPECT_EQ(world.GetActiveEntities().size(), 5u);
}

// A load reads and checks the whole file before it touches anything: a level the list names
// but that is missing, or one that does not read, leaves the scene, the level's name and the
// load count (which the editor's history follows) as they were, and says why.
TEST_F(SceneManagerTest, FailedLoadLeavesTheSceneAsItWas) {
    const std::string five = ReadFile("Resources/Levels/Five.json");
    // The last column is a part of the message expected both on standard error and in loadProblem.
    // The replaced lengths, 19 and 13, are those of the searched texts; if the fixture no longer
    // held one, replace would throw instead of passing an intact level. Breaking the last entity
    // catches a loader that builds entities while it is still reading.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Missing.json", "", "Resources/Levels/Missing.json"},
        {"Empty.json", "", "is not valid JSON"},
        {"Truncated.json", five.substr(0, five.size() / 2), "is not valid JSON"},
        {"Array.json", "[1, 2]", "does not hold a JSON object"},
        {"LastEntity.json",
         std::string(five).replace(five.find("Camera{0;0;5;-5;1;}"), 19, "Camera{0;zz;5;-5;1;}"),
         "\"Entity4\" does not read"},
        {"NoCount.json", std::string(five).replace(five.find("\"EntityCount\""), 13, "\"Count\""),
         "\"EntityCount\" is missing"},
        {"../Five.json", "", "is refused"},
    };
    for (const auto& [name, text, reason] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(scene.LoadLevel("Five.json"));
        // This entity exists only in memory, so finding it afterwards rules out that the level was
        // quietly loaded again.
        world.GetHierarchyInfo(world.CreateEntity()).name = "Unsaved";
        const std::vector<Entity> entities = world.GetActiveEntities();
        const std::uint64_t loads = scene.loadCount;
        const glm::vec2 camera = CameraState::Instance().position;
        // An empty text means that no file is written, except for Empty.json, whose emptiness is
        // the case itself. "../Five.json" gets no file either, since its name alone must be
        // refused.
        if (!text.empty() || name == "Empty.json") WriteFile("Resources/Levels/" + name, text);

        testing::internal::CaptureStderr();
        EXPECT_FALSE(scene.LoadLevel(name));
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(reason), std::string::npos) << output;
        EXPECT_NE(scene.loadProblem.find(reason), std::string::npos) << scene.loadProblem;
        EXPECT_EQ(world.GetActiveEntities(), entities);
        EXPECT_EQ(world.GetHierarchyInfo(entities.back()).name, "Unsaved");
        EXPECT_EQ(scene.currentLevel, "Five.json");
        EXPECT_EQ(scene.loadCount, loads);
        EXPECT_EQ(CameraState::Instance().position, camera);
        // The fixture clears the list and the successful loads add their level. It appears once
        // however many rows have loaded it, and a failed name is not added.
        EXPECT_EQ(scene.levels, std::vector<std::string>{"Five.json"});
    }
}

TEST_F(SceneManagerTest, DeletionsQueuedBeforeALoadSpareTheNewEntities) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    // Ids restart with a load, so the next level has an entity 1 too. A request that outlived the
    // load would delete its "Walker" in ProcessEntityDeletions.
    world.QueueEntityDeletion(1);
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    world.ProcessEntityDeletions();
    EXPECT_EQ(world.GetActiveEntities().size(), 5u);
    EXPECT_EQ(world.GetHierarchyInfo(1).name, "Walker");
}

TEST_F(SceneManagerTest, TimedTransitionLoadsThroughTheSceneManager) {
    world.Systems().RequestTransition("Five.json", 0.f, true);
    // The fixture turns the fade-in off. Here it shows how often the flag is used up: the
    // transition loads the level in two successive updates, and the overlay has to survive the
    // second.
    PlayerStatus::Instance().fadeInOnLoad = true;
    world.Systems().Mode().Pause();
    // With no delay the first update loads at once, even though the mode is paused, and the
    // transition stays pending for the second load.
    world.Systems().Update();
    EXPECT_EQ(scene.currentLevel, "Five.json");
    EXPECT_FALSE(world.Systems().Mode().Paused());
    EXPECT_TRUE(PlayerStatus::Instance().fadeInOnLoad);  // restored for the repeated load
    EXPECT_TRUE(world.Systems().TransitionPending());
    world.Systems().Update();
    EXPECT_FALSE(world.Systems().TransitionPending());
    EXPECT_FALSE(PlayerStatus::Instance().fadeInOnLoad);  // consumed by the load
    EXPECT_EQ(world.GetActiveEntities().size(), 6u);      // the five of the level and the fade-in overlay
}

TEST_F(SceneManagerTest, StartUpReadsPrefabsListAndFirstLevel) {
    testing::internal::CaptureStderr();
    scene.StartUp("Five.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The three props, the two aim markers, the particle, the mole's hole, the two after-images and the menus.
    EXPECT_EQ(factory.archetypes.size(), 49u);
    // The scratch list names only "Level 1.json"; the first level is appended because the list
    // lacks it.
    EXPECT_EQ(scene.levels, (std::vector<std::string>{"Level 1.json", "Five.json"}));
    EXPECT_EQ(scene.levelCount, 2);
    EXPECT_EQ(world.GetActiveEntities().size(), 18u);  // the thirteen menu entities made at load, then the level's five
}

// Names are added behind those already listed, and each ends with a semicolon, so "A.json;B.json;"
// gives two names and no empty third. A wrong type, a missing key or unreadable text leaves the
// list as it was.
TEST_F(SceneManagerTest, LevelListIsReadAppendedAndWrittenBack) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"{\"Files\": \"A.json;B.json;\"}", {"Old.json", "A.json", "B.json"}},
        {"{\"Files\": \"\"}", {"Old.json"}},
        {"{\"Files\": 3}", {"Old.json"}},
        {"{\"Levels\": \"A.json;\"}", {"Old.json"}},
        {"{\"Files\": " + std::string(100000, '['), {"Old.json"}},
    };
    for (const auto& [text, expected] : cases) {
        scene.levels = {"Old.json"};
        WriteFile("Resources/List.json", text);
        testing::internal::CaptureStderr();
        factory.LoadLevelList("Resources/List.json");
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scene.levels, expected) << text.substr(0, 40);
        // Only the row with 100000 open brackets is this long. It must be turned down by the
        // nesting limit, not followed down bracket by bracket.
        if (text.size() > 1000) EXPECT_NE(output.find("deeper than 512 levels"), std::string::npos) << output;
    }
    scene.levels = {"Level 1.json", "Level 2.json"};
    ASSERT_TRUE(factory.SaveLevelList());
    // The exact text is compared: four spaces of indent, a semicolon after the last name too, and
    // no newline at the end.
    EXPECT_EQ(ReadFile("Resources/Levels.json"), "{\n    \"Files\": \"Level 1.json;Level 2.json;\"\n}");
}
