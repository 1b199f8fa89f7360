// The pause menu, its confirmation dialog and the buttons a level places, driven through key
// scripts and clicks on the real prefabs.
#include <algorithm>
#include <fstream>

#include "engine/graphics/GraphicsSystem.h"
#include "game/CameraSystem.h"
#include "game/UISystem.h"
#include "tests/game/MenuTestSupport.h"

namespace Vantor::Testing {
namespace {

using Names = std::vector<std::string>;

class MenuControllerTest : public MenuScenario {};

const Names FULL_PAUSE_MENU = {"MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "QuitBtn", "MainMenuBtn"};

TEST_F(MenuControllerTest, MenusTakeTheLowestIdsAndStartHiddenButTheCrosshair) {
    Play(MENU_LEVEL);
    const std::size_t count = std::size(MenuControllerSystem::MENU_PREFABS) + std::size(MenuControllerSystem::DIALOG_PREFABS);
    Names made;
    for (Entity id = 0; id < count; ++id) made.push_back(World().GetHierarchyInfo(id).name);
    EXPECT_EQ(made, (Names{"crosshair", "MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "QuitBtn",
                           "MainMenuBtn", "HowToPlay", "ExitBtn", "MainMenuTitle", "YesBtn", "NoBtn"}));
    EXPECT_EQ(World().GetHierarchyInfo(static_cast<Entity>(count)).name, "Floor");  // the level follows
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_TRUE(Shown(Menu("crosshair")));
    // The offsets are the prefab positions, kept for every entity.
    EXPECT_EQ(menus->menuOffsets.size(), count);
    EXPECT_EQ(menus->menuOffsets[4], Position(Menu("Resume")));
}

TEST_F(MenuControllerTest, EscapePausesAndShowsThePauseMenuAtTheCamera) {
    Play(MENU_LEVEL);
    CameraState::Instance().position = {700.f, -40.f};
    const glm::vec2 resumeOffset = menus->menuOffsets[4];
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_TRUE(World().Systems().gameIsPaused);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
    EXPECT_EQ(Position(Menu("Resume")), glm::vec2(700.f, -40.f) + resumeOffset);
    // While paused, Escape reaches the menus, which resume.
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_FALSE(World().Systems().gameIsPaused);
    EXPECT_TRUE(ShownMenus().empty());
}

TEST_F(MenuControllerTest, QuitShowsTheDialogNoReturnsAndYesEndsTheRun) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    Click(Menu("QuitBtn"));
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "ExitBtn", "YesBtn", "NoBtn"}));
    Click(Menu("NoBtn"));
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
    Click(Menu("QuitBtn"));
    Click(Menu("YesBtn"));
    EXPECT_FALSE(appState.running);
    appState.running = true;
}

TEST_F(MenuControllerTest, MainMenuThenYesSchedulesTheMainMenuLevelAndResetsThePlayer) {
    Play(MENU_LEVEL);
    status().endingStarted = true;
    status().startFadeSent = true;
    status().abilitiesUnlocked = true;
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    Click(Menu("MainMenuBtn"));
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "MainMenuTitle", "YesBtn", "NoBtn"}));
    Click(Menu("YesBtn"));
    const SystemManager& systems = World().Systems();
    EXPECT_TRUE(systems.transitionPending);
    EXPECT_TRUE(systems.transitionRepeat);
    EXPECT_EQ(systems.nextLevelName, MAIN_MENU_LEVEL);
    EXPECT_EQ(systems.transitionTimer, 0.f);
    EXPECT_FALSE(status().endingStarted);
    EXPECT_FALSE(status().startFadeSent);
    EXPECT_FALSE(status().abilitiesUnlocked);
    EXPECT_FALSE(menus->mainMenuConfirm);
    // The load (twice, for the repeat) resumes the game with every menu hidden.
    Frames(3);
    EXPECT_EQ(SceneManager::Instance().currentLevel, MAIN_MENU_LEVEL);
    EXPECT_FALSE(systems.transitionPending);
    EXPECT_FALSE(systems.gameIsPaused);
    EXPECT_TRUE(ShownMenus().empty());
}

TEST_F(MenuControllerTest, ResumeButtonReturnsToPlayAtNormalSpeed) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    appState.timeScale = 0.2f;
    status().indicatorsVisible = false;
    Click(Menu("Resume"));
    EXPECT_FALSE(World().Systems().gameIsPaused);
    EXPECT_EQ(appState.timeScale, 1.f);
    EXPECT_TRUE(status().indicatorsVisible);
    EXPECT_TRUE(ShownMenus().empty());
}

TEST_F(MenuControllerTest, ControlsPictureOpensFromItsButtonAndClosesOnItself) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    SoundRequests::Instance().Clear();
    Click(Menu("HowToPlayBtn"));
    EXPECT_TRUE(menus->howToPlayShown);
    EXPECT_TRUE(Shown(Menu("HowToPlay")));
    EXPECT_EQ(LastSound(), MenuControllerSystem::BUTTON_SOUND);
    // The picture's own name would open it again: its place in the menu makes it the closer.
    Click(Menu("HowToPlay"));
    EXPECT_FALSE(menus->howToPlayShown);
    EXPECT_FALSE(Shown(Menu("HowToPlay")));
    EXPECT_EQ(SoundRequests::Instance().Recorded().size(), 2u);
}

TEST_F(MenuControllerTest, StartButtonInALevelStartsTheFirstLevelWithOneScreenFade) {
    Play(MAIN_MENU_LEVEL);
    GraphicsSystem& graphics = *World().GetSystem<GraphicsSystem>();
    const Entity start = Named("StartBtn");
    Click(start);
    const SystemManager& systems = World().Systems();
    EXPECT_EQ(systems.nextLevelName, "Level 10.json");
    EXPECT_TRUE(status().startFadeSent);
    EXPECT_TRUE(graphics.screenFadeActive);
    EXPECT_TRUE(graphics.screenFadeTransition);
    EXPECT_TRUE(menus->menuEntities.empty());  // the menus go with the main menu
    EXPECT_FALSE(World().IsAlive(0));
    // A second click sends no second fade: the fade in progress keeps its place.
    graphics.screenFadeFactor = 0.5f;
    Click(start);
    EXPECT_EQ(graphics.screenFadeFactor, 0.5f);
}

TEST_F(MenuControllerTest, CreditsButtonShowsTheCreditsAndAClickOnThemHidesThem) {
    Play(MAIN_MENU_LEVEL);
    const Entity credits = Named("Credits");
    ASSERT_FALSE(Shown(credits));
    Click(Named("CreditsBtn"));
    EXPECT_TRUE(Shown(credits));
    Click(credits);
    EXPECT_FALSE(Shown(credits));
}

TEST_F(MenuControllerTest, ClicksAreIgnoredWhileTheGameIsStopped) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    World().Systems().gameIsRunning = false;
    Click(Menu("QuitBtn"));
    Click(Named("StartBtn"));
    EXPECT_FALSE(menus->quitConfirm);
    EXPECT_FALSE(status().startFadeSent);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
}

// The special levels show an open confirmation while not paused, with the background.
TEST_F(MenuControllerTest, MainMenuLevelShowsItsQuitDialogWithoutPausing) {
    Play(MAIN_MENU_LEVEL);
    menus->quitConfirm = true;
    menus->UpdateMenus();
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "ExitBtn", "YesBtn", "NoBtn"}));
    menus->quitConfirm = false;
    menus->howToPlayShown = true;
    menus->UpdateMenus();
    EXPECT_TRUE(ShownMenus().empty());
    // Elsewhere, play keeps only the controls picture open.
    Play(MENU_LEVEL);
    menus->howToPlayShown = true;
    menus->UpdateMenus();
    EXPECT_EQ(ShownMenus(), (Names{"HowToPlay"}));
}

TEST_F(MenuControllerTest, UpdateAfterTheRunEndedHidesEverythingButTheCrosshair) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    menus->quitConfirm = true;
    appState.running = false;
    menus->UpdateMenus();
    appState.running = true;
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_FALSE(menus->quitConfirm);
    EXPECT_TRUE(Shown(Menu("crosshair")));
}

TEST_F(MenuControllerTest, F8ShakesTheCameraFromThePauseMenu) {
    Play(MENU_LEVEL);
    CameraSystem& camera = *World().GetSystem<CameraSystem>();
    Script("0 down Escape\n1 up Escape\n2 down F8\n3 up F8\n");
    ASSERT_EQ(camera.shakeMagnitude, 0.f);
    Frames(4);
    // At most a few decay steps of the shake's 220 have passed.
    EXPECT_GT(camera.shakeMagnitude, 150.f);
    EXPECT_LE(camera.shakeMagnitude, MenuControllerSystem::SHAKE_STRENGTH);
}

TEST_F(MenuControllerTest, UIEntitiesMoveWithTheCameraInEachStep) {
    Play(MENU_LEVEL);
    const Entity start = Named("StartBtn");
    const glm::vec2 button = Position(start);
    const glm::vec2 resume = Position(Menu("Resume"));
    UISystem& ui = *World().GetSystem<UISystem>();
    ui.lastCameraPosition = {CameraState::Instance().position, 0.f};
    CameraState::Instance().position.x += 5.f;
    ui.Update();
    EXPECT_EQ(Position(start), button + glm::vec2(5.f, 0.f));
    EXPECT_EQ(Position(Menu("Resume")), resume + glm::vec2(5.f, 0.f));
    ui.Update();  // no camera motion, no drift
    EXPECT_EQ(Position(start), button + glm::vec2(5.f, 0.f));
}

TEST_F(MenuControllerTest, LevelLoadPutsTheInterfaceAtTheStartCamera) {
    Play(MENU_LEVEL);
    const UISystem& ui = *World().GetSystem<UISystem>();
    EXPECT_EQ(ui.lastCameraPosition, glm::vec3(0.f, 0.f, 0.f));
    // A start away from the origin is where the first step's camera delta counts from.
    std::ofstream("Resources/Levels/Level 41.json")
        << R"({"MaxEntityCount": 0, "EntityCount": 0, "CameraMinX": 0, "CameraMinY": 0, "CameraMaxX": 0,
              "CameraMaxY": 0, "CameraZoom": 1, "Tileset": "", "StartPosX": 300, "StartPosY": -20})";
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("Level 41.json"));
    EXPECT_EQ(ui.lastCameraPosition, glm::vec3(300.f, -20.f, 0.f));
}

// ---- faults ------------------------------------------------------------------------------

TEST_F(MenuControllerTest, AMissingPrefabIsNamedOnceAndTheRestOfTheMenuWorks) {
    SceneManager::Instance().objectFactory.archetypes.erase("PausedTexture");
    testing::internal::CaptureStderr();
    Play(MENU_LEVEL);
    Play(MENU_LEVEL);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string named = "\"PausedTexture\"";
    std::size_t count = 0;
    for (std::size_t at = err.find(named); at != std::string::npos; at = err.find(named, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << err;
    EXPECT_EQ(Menu("PausedTexture"), NO_ENTITY);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "HowToPlayBtn", "Resume", "QuitBtn", "MainMenuBtn"}));
    // Every other entry keeps its own action, though the ids after the gap moved up.
    Click(Menu("QuitBtn"));
    EXPECT_TRUE(menus->quitConfirm);
    Click(Menu("NoBtn"));
    Click(Menu("HowToPlay"));
    EXPECT_FALSE(menus->howToPlayShown);
    Click(Menu("Resume"));
    EXPECT_FALSE(World().Systems().gameIsPaused);
}

TEST_F(MenuControllerTest, AClickOnAnEntityDestroyedThisFrameDoesNothing) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    const Entity quit = Menu("QuitBtn");
    World().DestroyEntity(quit);
    Click(quit);
    EXPECT_FALSE(menus->quitConfirm);
    // The menu goes on answering the clicks that follow.
    Click(Named("StartBtn"));
    EXPECT_TRUE(status().startFadeSent);
}

TEST_F(MenuControllerTest, APauseWhileALevelTransitionIsPendingEndsInAPlayableLevel) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(1);
    ASSERT_TRUE(World().Systems().gameIsPaused);
    World().Systems().RequestTransition(MAIN_MENU_LEVEL, 3 * FIXED_DT, false);
    Frames(6);
    const SystemManager& systems = World().Systems();
    EXPECT_EQ(SceneManager::Instance().currentLevel, MAIN_MENU_LEVEL);
    EXPECT_FALSE(systems.transitionPending);
    EXPECT_FALSE(systems.gameIsPaused);
    ASSERT_EQ(menus->menuEntities.size(), std::size(MenuControllerSystem::MENU_PREFABS));
    for (Entity entity : menus->menuEntities) EXPECT_TRUE(World().IsAlive(entity));
    // And a pause right after the load shows the new level's menus.
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
}

TEST_F(MenuControllerTest, ClearingTheSceneEmptiesTheMenuListsFirst) {
    Play(MENU_LEVEL);
    SceneManager::Instance().ClearScene();
    EXPECT_TRUE(menus->menuEntities.empty());
    EXPECT_TRUE(menus->dialogEntities.empty());
    EXPECT_TRUE(menus->menuOffsets.empty());
    menus->RepositionMenus();  // nothing left to move
    menus->UpdateMenus();
}

}  // namespace
}  // namespace Vantor::Testing
