#include "MenuControllerSystem.h"

#include <array>
#include <iostream>
#include <set>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/UIComponent.h"
#include "game/PlayerStatus.h"
#include "game/LevelRoles.h"
#include "game/Progress.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

// Places in menuEntities.
constexpr std::size_t CROSSHAIR = 0;
constexpr std::size_t MAIN_MENU_BACKGROUND = 1;
constexpr std::size_t MENU_COUNT = std::size(MenuControllerSystem::MENU_PREFABS);
constexpr std::size_t CONTROLS_PICTURE = MENU_COUNT - 1;
// Places in dialogEntities.
constexpr std::size_t EXIT_TITLE = 0;
constexpr std::size_t MAIN_MENU_TITLE = 1;

// The action of each place, the menu's places first, then the dialog's. The crosshair has none.
constexpr std::array<const char*, MENU_COUNT + std::size(MenuControllerSystem::DIALOG_PREFABS)> PLACE_ACTIONS = {
    "",       "MainMenu_Bg", "PausedTexture", "HowToPlayBtn", "Resume", "Quit",
    "MainMenuBtn", "ControlHelp", "ExitGame", "MainMenu", "YesBtn", "NoBtn"};

constexpr float START_FADE_VELOCITY = 0.5f;

// A prefab that is missing is named once per run, not on every level load.
void ReportMissingPrefab(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        std::cerr << "Menus: prefab \"" << name << "\" could not be made; its menu entry is left out\n";
}

Entity MakeFromPrefab(const std::string& name) {
    const Entity entity = SceneManager::Instance().objectFactory.InstantiateArchetype(name, true, false);
    if (entity == NO_ENTITY) ReportMissingPrefab(name);
    return entity;
}

}  // namespace

void MenuControllerSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<MenuControllerSystem>(MakeSignature<TransformComponent, UIComponent, SpriteComponent>());
}

void MenuControllerSystem::Update() {
    const std::uint64_t loads = SceneManager::Instance().loadCount;
    if (loads == titleCheckedAtLoad) return;
    titleCheckedAtLoad = loads;
    ShowNamed("ContinueBtn", ProgressKeeper::Instance().CanContinue());
}

void MenuControllerSystem::ShowNamed(const char* name, bool shown) {
    EcsWorld& world = World();
    for (Entity entity : entities)
        if (world.GetHierarchyInfo(entity).name == name) SetShown(entity, shown);
}

void MenuControllerSystem::AskNewGame(bool shown) {
    RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
    for (const char* name : {"NewGameAsk", "NewGameYes", "NewGameNo"}) ShowNamed(name, shown);
}

void MenuControllerSystem::Receive(Event& event) {
    if (event.GetEventType() == EV_KEY_TRIGGERED) {
        if (auto* key = dynamic_cast<KeyEvent*>(&event)) OnKey(key->keyCode);
    } else if (event.GetEventType() == EV_ENTITY_PICKED) {
        if (auto* picked = dynamic_cast<EntPickedEvent*>(&event)) OnPicked(picked->entity);
    }
}

void MenuControllerSystem::InitMenus() {
    // Lists left from a scene that was not cleared through ClearMenus name entities that may
    // be gone or reused; they are forgotten, never destroyed.
    menuEntities.clear();
    dialogEntities.clear();
    for (const char* name : MENU_PREFABS) menuEntities.push_back(MakeFromPrefab(name));
    for (const char* name : DIALOG_PREFABS) dialogEntities.push_back(MakeFromPrefab(name));

    EcsWorld& world = World();
    menuOffsets.clear();
    for (const auto* list : {&menuEntities, &dialogEntities})
        for (Entity entity : *list)
            menuOffsets.push_back(world.HasComponent<TransformComponent>(entity)
                                      ? world.GetComponent<TransformComponent>(entity).position
                                      : glm::vec2{0.f, 0.f});
    for (std::size_t i = CROSSHAIR + 1; i < menuEntities.size(); ++i) SetShown(menuEntities[i], false);
    for (Entity entity : dialogEntities) SetShown(entity, false);
}

void MenuControllerSystem::ClearMenus() {
    EcsWorld& world = World();
    for (auto* list : {&menuEntities, &dialogEntities}) {
        while (!list->empty()) {
            const Entity entity = list->back();
            list->pop_back();
            if (entity != NO_ENTITY && world.IsAlive(entity)) world.DestroyEntity(entity);
        }
    }
    menuOffsets.clear();
}

void MenuControllerSystem::RepositionMenus() {
    EcsWorld& world = World();
    const glm::vec2 camera = CameraState::Instance().position;
    std::size_t slot = 0;
    for (const auto* list : {&menuEntities, &dialogEntities})
        for (Entity entity : *list) {
            const glm::vec2 offset = slot < menuOffsets.size() ? menuOffsets[slot] : glm::vec2{0.f, 0.f};
            ++slot;
            if (world.HasComponent<TransformComponent>(entity))
                world.GetComponent<TransformComponent>(entity).position = camera + offset;
        }
}

void MenuControllerSystem::SetShown(Entity entity, bool shown) {
    EcsWorld& world = World();
    if (world.HasComponent<UIComponent>(entity)) world.GetComponent<UIComponent>(entity).uiActive = shown;
}

void MenuControllerSystem::ShowControls(bool shown) {
    if (menuEntities.size() > CONTROLS_PICTURE) SetShown(menuEntities[CONTROLS_PICTURE], shown);
}

bool MenuControllerSystem::IsSpecialLevel() {
    return LevelRoles::Game().IsMenuLevel(SceneManager::Instance().currentLevel);
}

void MenuControllerSystem::UpdateMenus() {
    if (!appState.running) {
        quitConfirm = false;
        mainMenuConfirm = false;
        HideAll();
    } else if (!World().Systems().gameIsPaused) {
        ShowPlaying(IsSpecialLevel());
    } else if (quitConfirm || mainMenuConfirm) {
        ShowConfirmation();
    } else {
        ShowPaused();
    }
}

void MenuControllerSystem::HideAll() {
    for (std::size_t i = CROSSHAIR + 1; i < menuEntities.size(); ++i) SetShown(menuEntities[i], false);
    for (Entity entity : dialogEntities) SetShown(entity, false);
}

// A special level keeps only the background of an open confirmation; elsewhere only the
// controls picture may stay open.
void MenuControllerSystem::ShowPlaying(bool specialLevel) {
    const bool confirming = quitConfirm || mainMenuConfirm;
    for (std::size_t i = CROSSHAIR + 1; i < menuEntities.size(); ++i) {
        bool shown = false;
        if (specialLevel && i == MAIN_MENU_BACKGROUND) shown = confirming;
        if (!specialLevel && i == CONTROLS_PICTURE) shown = howToPlayShown;
        SetShown(menuEntities[i], shown);
    }
    for (std::size_t i = 0; i < dialogEntities.size(); ++i) {
        bool shown = specialLevel && confirming;
        if (specialLevel && i == EXIT_TITLE) shown = quitConfirm;
        if (specialLevel && i == MAIN_MENU_TITLE) shown = mainMenuConfirm;
        SetShown(dialogEntities[i], shown);
    }
}

void MenuControllerSystem::ShowPaused() {
    for (std::size_t i = CROSSHAIR + 1; i < menuEntities.size(); ++i)
        SetShown(menuEntities[i], i == CONTROLS_PICTURE ? howToPlayShown : true);
    for (Entity entity : dialogEntities) SetShown(entity, false);
}

// The crosshair, the background and the controls picture stay as they are.
void MenuControllerSystem::ShowConfirmation() {
    for (std::size_t i = MAIN_MENU_BACKGROUND + 1; i < menuEntities.size(); ++i)
        if (i != CONTROLS_PICTURE) SetShown(menuEntities[i], false);
    for (std::size_t i = 0; i < dialogEntities.size(); ++i) {
        bool shown = true;
        if (i == EXIT_TITLE) shown = quitConfirm;
        if (i == MAIN_MENU_TITLE) shown = mainMenuConfirm;
        SetShown(dialogEntities[i], shown);
    }
}

void MenuControllerSystem::ResumeGame() {
    World().Systems().gameIsPaused = false;
    appState.timeScale = 1.f;
    quitConfirm = false;
    mainMenuConfirm = false;
    howToPlayShown = false;
    UpdateMenus();
}

void MenuControllerSystem::OnKey(int key) {
    if (key == KEY_F6) {
        if (toggleVsync) toggleVsync();
        return;
    }
    if (!World().Systems().gameIsRunning || !appState.windowFocused) return;
    if (key == KEY_ESCAPE)
        ResumeGame();
    else if (key == KEY_F8)
        SendEvent(CameraShakeEvent(SHAKE_STRENGTH), {CAMERA_SYSTEM});
}

// Only a living entity with a transform, a UI element and a sprite can be clicked: an entity
// destroyed earlier in the frame has already left this system.
void MenuControllerSystem::OnPicked(Entity entity) {
    if (!World().Systems().gameIsRunning || !entities.contains(entity)) return;
    Act(ActionName(entity), entity);
}

std::string MenuControllerSystem::ActionName(Entity entity) {
    std::size_t place = 0;
    for (const auto* list : {&menuEntities, &dialogEntities})
        for (Entity listed : *list) {
            if (listed == entity && entity != NO_ENTITY && place < PLACE_ACTIONS.size()) return PLACE_ACTIONS[place];
            ++place;
        }
    return World().GetHierarchyInfo(entity).name;
}

void MenuControllerSystem::Act(const std::string& action, Entity clicked) {
    EcsWorld& world = World();
    SystemManager& systems = world.Systems();
    PlayerStatus& status = PlayerStatus::Instance();
    ProgressKeeper& progress = ProgressKeeper::Instance();
    std::string continued;
    if (action == "StartBtn") {
        if (progress.CanContinue())
            AskNewGame(true);
        else
            StartGame(LevelRoles::Game().firstLevel);
    } else if (action == "NewGameYes") {
        progress.NewGame();
        StartGame(LevelRoles::Game().firstLevel);
    } else if (action == "NewGameNo") {
        AskNewGame(false);
    } else if (action == "ContinueBtn") {
        if (progress.Continue(continued)) StartGame(continued);
    } else if (action == "CreditsBtn") {
        for (Entity entity : entities)
            if (world.GetHierarchyInfo(entity).name == "Credits") {
                RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
                SetShown(entity, true);
            }
    } else if (action == "Credits") {
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        SetShown(clicked, false);
    } else if (action == "HowToPlay" || action == "HowToPlayBtn" || action == "ControlsBtn") {
        if (menuEntities.empty()) return;
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        howToPlayShown = true;
        ShowControls(true);
    } else if (action == "ControlHelp") {
        if (menuEntities.empty()) return;
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        howToPlayShown = false;
        ShowControls(false);
    } else if (action == "Resume") {
        status.indicatorsVisible = true;
        quitConfirm = false;
        mainMenuConfirm = false;
        systems.gameIsPaused = false;
        appState.timeScale = 1.f;
        RepositionMenus();
        UpdateMenus();
    } else if (action == "MainMenuBtn") {
        mainMenuConfirm = true;
        UpdateMenus();
    } else if (action == "Quit" || action == "QuitBtn") {
        quitConfirm = true;
        UpdateMenus();
    } else if (action == "YesBtn") {
        ConfirmYes();
    } else if (action == "NoBtn") {
        quitConfirm = false;
        mainMenuConfirm = false;
        howToPlayShown = false;
        UpdateMenus();
    }
}

// The screen fades out once per game; its end requests `level` (the graphics system's
// transition).
void MenuControllerSystem::StartGame(const std::string& level) {
    SystemManager& systems = World().Systems();
    PlayerStatus& status = PlayerStatus::Instance();
    ClearMenus();
    systems.nextLevelName = level;
    systems.transitionTimer = 0.f;
    if (!status.startFadeSent) {
        SendEvent(FadeEvent(NO_ENTITY, START_FADE_VELOCITY, true), {GRAPHICS_SYSTEM});
        status.startFadeSent = true;
    }
    systems.gameIsRunning = true;
    status.indicatorsVisible = true;
    UpdateMenus();
}

void MenuControllerSystem::ConfirmYes() {
    if (quitConfirm) {
        appState.running = false;
        return;
    }
    if (!mainMenuConfirm) return;
    SystemManager& systems = World().Systems();
    PlayerStatus& status = PlayerStatus::Instance();
    status.indicatorsVisible = false;
    status.ResetStatus();
    status.endingStarted = false;
    systems.nextLevelName = LevelRoles::Game().mainMenu;
    systems.transitionTimer = 0.f;
    systems.transitionPending = true;
    systems.transitionRepeat = true;
    mainMenuConfirm = false;
}

}  // namespace Vantor
