// The pause menu, its confirmation dialog and the buttons a level places, driven through key
// scripts and clicks on the real prefabs.
#include <algorithm>
#include <fstream>

#include "engine/audio/SoundManager.h"
#include "engine/core/InputManager.h"
#include "engine/graphics/GraphicsSystem.h"
#include "game/Settings.h"
#include "game/CameraSystem.h"
#include "game/UISystem.h"
#include "tests/game/MenuTestSupport.h"

namespace Vantor::Testing {
namespace {

using Names = std::vector<std::string>;

class MenuControllerTest : public MenuScenario {
protected:
    void OpenOptionsFromThePause() {
        Script("0 down Escape\n1 up Escape\n");
        Frames(2);
        Click(Menu("OptionsBtn"));
    }
};

const Names FULL_PAUSE_MENU = {"MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "OptionsBtn", "QuitBtn", "MainMenuBtn"};
const Names CONTROLS = {"HowToPlay", "HowToPlayRunLeft", "HowToPlayRunRight", "HowToPlayJump", "HowToPlayPause"};

TEST_F(MenuControllerTest, MenusTakeTheLowestIdsAndStartHiddenButTheCrosshair) {
    Play(MENU_LEVEL);
    const std::size_t count = MenuControllerSystem::MADE_AT_LOAD;
    for (Entity id = 0; id < count; ++id) EXPECT_EQ(World().GetHierarchyInfo(id).name, MenuControllerSystem::MENU_SLOTS[id].prefab);
    EXPECT_EQ(World().GetHierarchyInfo(static_cast<Entity>(count)).name, "Floor");  // the level follows
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_TRUE(Shown(Menu("crosshair")));
    // The offsets are the prefab positions, kept for every entity.
    EXPECT_EQ(menus->menuOffsets.size(), MenuControllerSystem::SLOT_COUNT);
    // The options screen is made when it first opens, after the level's entities, at the camera.
    EXPECT_EQ(Menu("OptionsTitle"), NO_ENTITY);
    CameraState::Instance().position = {50.f, 20.f};
    menus->screen = MenuScreen::Options;
    menus->UpdateMenus();
    ASSERT_NE(Menu("OptionsTitle"), NO_ENTITY);
    EXPECT_GT(Menu("OptionsTitle"), Named("Floor")) << "after the level's entities";
    EXPECT_TRUE(Shown(Menu("OptionsTitle")));
    EXPECT_EQ(Position(Menu("OptionsTitle")), glm::vec2(50.f, 20.f) + menus->menuOffsets[MenuControllerSystem::MADE_AT_LOAD + 4]);
    EXPECT_EQ(menus->menuOffsets[4], Position(Menu("Resume")));
}

TEST_F(MenuControllerTest, EscapePausesAndShowsThePauseMenuAtTheCamera) {
    Play(MENU_LEVEL);
    CameraState::Instance().position = {700.f, -40.f};
    const glm::vec2 resumeOffset = menus->menuOffsets[4];
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_TRUE(World().Systems().Mode().Paused());
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
    EXPECT_EQ(Position(Menu("Resume")), glm::vec2(700.f, -40.f) + resumeOffset);
    // While paused, Escape reaches the menus, which resume.
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_FALSE(World().Systems().Mode().Paused());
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
    EXPECT_TRUE(systems.TransitionPending());
    EXPECT_TRUE(systems.TransitionRepeats());
    EXPECT_EQ(systems.NextLevelName(), MAIN_MENU_LEVEL);
    EXPECT_EQ(systems.TransitionDelay(), 0.f);
    EXPECT_FALSE(status().endingStarted);
    EXPECT_FALSE(status().startFadeSent);
    EXPECT_FALSE(status().abilitiesUnlocked);
    EXPECT_EQ(menus->screen, MenuScreen::None);
    // The load (twice, for the repeat) resumes the game with every menu hidden.
    Frames(3);
    EXPECT_EQ(SceneManager::Instance().currentLevel, MAIN_MENU_LEVEL);
    EXPECT_FALSE(systems.TransitionPending());
    EXPECT_FALSE(systems.Mode().Paused());
    EXPECT_TRUE(ShownMenus().empty());
}

TEST_F(MenuControllerTest, ResumeButtonReturnsToPlayAtNormalSpeed) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    appState.timeScale = 0.2f;
    status().indicatorsVisible = false;
    Click(Menu("Resume"));
    EXPECT_FALSE(World().Systems().Mode().Paused());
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
    EXPECT_EQ(menus->screen, MenuScreen::HowToPlay);
    EXPECT_TRUE(Shown(Menu("HowToPlay")));
    EXPECT_EQ(LastSound(), MenuControllerSystem::BUTTON_SOUND);
    // The picture's own name would open it again: its place in the menu makes it the closer.
    Click(Menu("HowToPlay"));
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    EXPECT_FALSE(Shown(Menu("HowToPlay")));
    EXPECT_EQ(SoundRequests::Instance().Recorded().size(), 2u);
}

TEST_F(MenuControllerTest, StartButtonInALevelStartsTheFirstLevelWithOneScreenFade) {
    Play(MAIN_MENU_LEVEL);
    GraphicsSystem& graphics = *World().GetSystem<GraphicsSystem>();
    const Entity start = Named("StartBtn");
    Click(start);
    const SystemManager& systems = World().Systems();
    EXPECT_EQ(systems.NextLevelName(), "Level 10.json");
    EXPECT_TRUE(status().startFadeSent);
    EXPECT_TRUE(graphics.screenFade.active);
    EXPECT_TRUE(graphics.screenFade.transition);
    EXPECT_TRUE(menus->menuEntities.empty());  // the menus go with the main menu
    EXPECT_FALSE(World().IsAlive(0));
    // A second click sends no second fade: the fade in progress keeps its place.
    graphics.screenFade.factor = 0.5f;
    Click(start);
    EXPECT_EQ(graphics.screenFade.factor, 0.5f);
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
    World().Systems().Mode().Stop();
    Click(Menu("QuitBtn"));
    Click(Named("StartBtn"));
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    EXPECT_FALSE(status().startFadeSent);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
}

// The special levels show an open confirmation while not paused, with the background; any
// level shows the controls picture (with the keys in force) without the pause menu.
TEST_F(MenuControllerTest, MainMenuLevelShowsItsQuitDialogWithoutPausing) {
    Play(MAIN_MENU_LEVEL);
    menus->screen = MenuScreen::QuitConfirm;
    menus->UpdateMenus();
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "ExitBtn", "YesBtn", "NoBtn"}));
    menus->screen = MenuScreen::HowToPlay;
    menus->UpdateMenus();
    EXPECT_EQ(ShownMenus(), CONTROLS);
    Play(MENU_LEVEL);
    menus->screen = MenuScreen::HowToPlay;
    menus->UpdateMenus();
    EXPECT_EQ(ShownMenus(), CONTROLS);
    EXPECT_EQ(TextOf("HowToPlayJump"), "Space");
    // Elsewhere a question asked while playing is not shown.
    menus->screen = MenuScreen::QuitConfirm;
    menus->UpdateMenus();
    EXPECT_TRUE(ShownMenus().empty());
}

TEST_F(MenuControllerTest, UpdateAfterTheRunEndedHidesEverythingButTheCrosshair) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    menus->screen = MenuScreen::QuitConfirm;
    appState.running = false;
    menus->UpdateMenus();
    appState.running = true;
    EXPECT_TRUE(ShownMenus().empty());
    EXPECT_EQ(menus->screen, MenuScreen::None);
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

// ---- options -----------------------------------------------------------------------------

// A script pressing each key in turn, one frame down and one up: "Down", or "pad DpadDown"
// for a gamepad button.
std::string Presses(const std::vector<std::string>& keys) {
    std::string script;
    int frame = 0;
    for (const std::string& key : keys) {
        const bool pad = key.rfind("pad ", 0) == 0;
        const std::string name = pad ? key.substr(4) : key;
        script += std::to_string(frame++) + (pad ? " pad down " : " down ") + name + "\n";
        script += std::to_string(frame++) + (pad ? " pad up " : " up ") + name + "\n";
    }
    return script;
}

TEST_F(MenuControllerTest, OptionsOpenFromThePauseMenuAndApplyEachChangeAtOnce) {
    Play(MENU_LEVEL);
    OpenOptionsFromThePause();
    EXPECT_EQ(menus->screen, MenuScreen::Options);
    const Names shown = ShownMenus();
    for (const char* part : {"MainMenu_Bg", "OptionsTitle", "MusicRow", "MusicDown", "JumpRow", "OptionsBack", "PauseValue"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), part), shown.end()) << part;
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Resume"), shown.end());
    EXPECT_EQ(TextOf("MusicValue"), "100%");
    EXPECT_EQ(TextOf("FullScreenValue"), "On");
    EXPECT_EQ(TextOf("RunLeftValue"), "A");
    EXPECT_EQ(TextOf("PauseValue"), "Escape");

    Click(Menu("MusicDown"));
    Click(Menu("MusicDown"));
    EXPECT_EQ(TextOf("MusicValue"), "80%");
    EXPECT_FLOAT_EQ(SoundManager::Instance().MixVolume(SoundMix::Music), 0.8f);
    Click(Menu("EffectsUp"));
    EXPECT_EQ(TextOf("EffectsValue"), "100%") << "held at the top";
    Click(Menu("EffectsDown"));
    EXPECT_FLOAT_EQ(SoundManager::Instance().MixVolume(SoundMix::Effects), 0.9f);
    Click(Menu("VsyncRow"));
    EXPECT_EQ(TextOf("VsyncValue"), "Off");
    EXPECT_FALSE(SettingsKeeper::Instance().Current().vsync);
    EXPECT_EQ(LastSound(), MenuControllerSystem::BUTTON_SOUND);

    Click(Menu("OptionsBack"));
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
    EXPECT_EQ(TextOf("MusicValue"), "") << "hidden lines draw nothing";
}

// A key row waits for the next key; a key that cannot be bound is passed over; the key chosen
// drives the game's action and shows on the controls picture.
TEST_F(MenuControllerTest, AKeyRowTakesTheNextBindableKey) {
    Play(MENU_LEVEL);
    OpenOptionsFromThePause();
    Click(Menu("JumpRow"));
    EXPECT_EQ(menus->ChoosingKeyFor(), std::optional<KeyAction>(KeyAction::Jump));
    EXPECT_EQ(TextOf("JumpValue"), "Press a key");
    Script(Presses({"F1", "W"}));
    Frames(2);
    EXPECT_TRUE(menus->ChoosingKeyFor()) << "F1 stays a debug key";
    Frames(2);
    EXPECT_FALSE(menus->ChoosingKeyFor());
    EXPECT_EQ(TextOf("JumpValue"), "W");
    EXPECT_EQ(World().GetSystem<InputManager>()->bindings.KeyOf(KeyAction::Jump), KEY_W);
    EXPECT_EQ(SettingsKeeper::Instance().Current().keys.KeyOf(KeyAction::Jump), KEY_W);
    // A key another action has changes hands: run right takes W, and jump gets run right's D.
    Click(Menu("RunRightRow"));
    Script(Presses({"W"}));
    Frames(2);
    EXPECT_EQ(TextOf("RunRightValue"), "W");
    EXPECT_EQ(TextOf("JumpValue"), "D");

    Click(Menu("OptionsBack"));
    Click(Menu("HowToPlayBtn"));
    EXPECT_EQ(TextOf("HowToPlayJump"), "D");
    EXPECT_EQ(TextOf("HowToPlayRunRight"), "W");
    EXPECT_EQ(TextOf("HowToPlayRunLeft"), "A");
}

// The keyboard and the gamepad mark and run every button of the pause menu and the options
// screen; a row's key is chosen from the keyboard, the arrows included, and going back closes
// the options.
TEST_F(MenuControllerTest, TheKeyboardAndTheGamepadReachEveryOption) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(3);
    // Resume, How to Play, Options: the third.
    Script(Presses({"Down", "pad DpadDown", "Down", "Enter"}));
    Frames(6);
    EXPECT_EQ(menus->Marked(), Menu("OptionsBtn"));
    EXPECT_TRUE(Shown(Menu("MenuMarker")));
    Frames(2);
    ASSERT_EQ(menus->screen, MenuScreen::Options);
    EXPECT_FALSE(Shown(Menu("MenuMarker"))) << "a new screen starts unmarked";

    // Music's lower button is the first; the gamepad's south button runs it.
    Script(Presses({"pad DpadDown", "pad South", "Right", "Space", "Space"}));
    Frames(4);
    EXPECT_EQ(TextOf("MusicValue"), "90%");
    Frames(6);
    EXPECT_EQ(menus->Marked(), Menu("MusicUp"));
    EXPECT_EQ(TextOf("MusicValue"), "100%");
    EXPECT_EQ(Position(Menu("MenuMarker")).y, Position(Menu("MusicUp")).y);

    // Effects' two buttons, full screen, vsync, run left, run right, jump.
    Script(Presses({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Up"}));
    Frames(16);
    EXPECT_EQ(menus->Marked(), Menu("JumpRow"));
    EXPECT_EQ(menus->ChoosingKeyFor(), std::optional<KeyAction>(KeyAction::Jump));
    Frames(2);
    EXPECT_EQ(TextOf("JumpValue"), "Up") << "the arrow is taken as the key, not as a move";
    EXPECT_EQ(menus->Marked(), Menu("JumpRow"));

    // The full screen row by the gamepad, then back with its Start button.
    Script(Presses({"pad DpadUp", "pad DpadUp", "pad DpadUp", "pad DpadUp", "pad South", "pad Start"}));
    Frames(10);
    EXPECT_EQ(menus->Marked(), Menu("FullScreenRow"));
    EXPECT_EQ(TextOf("FullScreenValue"), "Off");
    Frames(2);
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    EXPECT_TRUE(World().Systems().Mode().Paused());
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
    EXPECT_EQ(ShownMenus(), (Names{"MainMenu_Bg", "HowToPlayBtn", "Resume", "OptionsBtn", "QuitBtn", "MainMenuBtn"}));
    // Every other entry keeps its own action, though the ids after the gap moved up.
    Click(Menu("QuitBtn"));
    EXPECT_EQ(menus->screen, MenuScreen::QuitConfirm);
    Click(Menu("NoBtn"));
    Click(Menu("HowToPlayBtn"));
    Click(Menu("HowToPlay"));
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    Click(Menu("Resume"));
    EXPECT_FALSE(World().Systems().Mode().Paused());
}

TEST_F(MenuControllerTest, AClickOnAnEntityDestroyedThisFrameDoesNothing) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    const Entity quit = Menu("QuitBtn");
    World().DestroyEntity(quit);
    Click(quit);
    EXPECT_EQ(menus->screen, MenuScreen::Paused);
    // The menu goes on answering the clicks that follow.
    Click(Named("StartBtn"));
    EXPECT_TRUE(status().startFadeSent);
}

TEST_F(MenuControllerTest, APauseWhileALevelTransitionIsPendingEndsInAPlayableLevel) {
    Play(MENU_LEVEL);
    Script("0 down Escape\n1 up Escape\n");
    Frames(1);
    ASSERT_TRUE(World().Systems().Mode().Paused());
    World().Systems().RequestTransition(MAIN_MENU_LEVEL, 3 * FIXED_DT, false);
    Frames(6);
    const SystemManager& systems = World().Systems();
    EXPECT_EQ(SceneManager::Instance().currentLevel, MAIN_MENU_LEVEL);
    EXPECT_FALSE(systems.TransitionPending());
    EXPECT_FALSE(systems.Mode().Paused());
    ASSERT_EQ(menus->menuEntities.size(), MenuControllerSystem::SLOT_COUNT);
    for (std::size_t slot = 0; slot < MenuControllerSystem::MADE_AT_LOAD; ++slot)
        EXPECT_TRUE(menus->SlotEntity(slot) != NO_ENTITY);
    // And a pause right after the load shows the new level's menus.
    Script("0 down Escape\n1 up Escape\n");
    Frames(2);
    EXPECT_EQ(ShownMenus(), FULL_PAUSE_MENU);
}

TEST_F(MenuControllerTest, ClearingTheSceneEmptiesTheMenuListsFirst) {
    Play(MENU_LEVEL);
    SceneManager::Instance().ClearScene();
    EXPECT_TRUE(menus->menuEntities.empty());
    EXPECT_TRUE(menus->menuOffsets.empty());
    menus->RepositionMenus();  // nothing left to move
    menus->UpdateMenus();
}

}  // namespace
}  // namespace Vantor::Testing
