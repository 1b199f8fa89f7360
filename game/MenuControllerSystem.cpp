/*
 * Turns clicks and key presses into menu actions and keeps the menu entities in step with one open
 * screen. A click arrives through Receive and a key through Update; both end in Act, which changes
 * the screen, the settings or the level. UpdateMenus then maps the screen to groups of slots,
 * shows those and hides the rest, and writes the texts last, because hiding a line clears it.
 * InitMenus has to fill the slot lists before a screen can open, and ClearMenus empties them
 * again. The marker is checked against what is shown at the end of each update.
 */
#include "MenuControllerSystem.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <set>

#include "game/LevelFlow.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/UIComponent.h"
#include "game/LevelRoles.h"
#include "game/PlayerStatus.h"
#include "game/Progress.h"
#include "game/SceneManager.h"
#include "game/Settings.h"

namespace Vantor {

namespace {

// The start button's screen fade: out in about a quarter of a second (as long as players have
// seen it on the title), and in again.
constexpr float START_FADE_VELOCITY = 3.9f;  // fade factor per second
constexpr const char* CHOOSING_TEXT = "Press a key";

// The text line of each option's value and of each key on the controls picture, by the
// action it shows.
struct KeyLines {
    // WriteTexts looks the key up by this member and not by the row's position, so the rows may
    // stand in any order.
    KeyAction action;
    const char* optionValue;
    const char* controlsKey;
};
constexpr KeyLines KEY_LINES[] = {
    {KeyAction::RunLeft, "RunLeftValue", "HowToPlayRunLeft"},
    {KeyAction::RunRight, "RunRightValue", "HowToPlayRunRight"},
    {KeyAction::Jump, "JumpValue", "HowToPlayJump"},
    {KeyAction::Pause, "PauseValue", "HowToPlayPause"},
};
static_assert(std::size(KEY_LINES) == KEY_ACTION_COUNT, "one line per rebindable action");

// The actions that close what is open: going back runs the first of these on the topmost
// layer.
constexpr MenuAction BACK_ACTIONS[] = {MenuAction::No, MenuAction::NewGameNo, MenuAction::HideCredits,
                                       MenuAction::HideHowToPlay, MenuAction::HideOptions};

// A prefab that is missing is named once per run, not on every level load.
void ReportMissingPrefab(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        std::cerr << "Menus: prefab \"" << name << "\" could not be made; its menu entry is left out\n";
}

Entity MakeFromPrefab(const std::string& name) {
    // A failed prefab is reported and passed on as NO_ENTITY, so the caller can leave that one
    // slot empty and go on with the others.
    const Entity entity = SceneManager::Instance().objectFactory.InstantiateArchetype(name, true, false);
    if (entity == NO_ENTITY) ReportMissingPrefab(name);
    return entity;
}

std::string OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

MenuAction MenuActionNamed(std::string_view name) {
    if (name.empty()) return MenuAction::None;
    for (const MenuActionRow& row : MENU_ACTIONS)
        if (name == row.name) return row.action;
    return MenuAction::None;
}

// Indexes the table directly, which works because MENU_ACTIONS is asserted to follow the enum
// order. Count has no row and must not be passed.
const char* MenuActionName(MenuAction action) { return MENU_ACTIONS[static_cast<std::size_t>(action)].name; }

void MenuControllerSystem::Init() {
    ListenToEvents();
    // This signature decides which entities land in `entities`, and ShowNamed, OnPicked and
    // Markable look only there. A button without one of the three components can be neither
    // clicked nor marked.
    World().SetSystemSignature<MenuControllerSystem>(MakeSignature<TransformComponent, UIComponent, SpriteComponent>());
}

void MenuControllerSystem::Update() {
    // Counted before anything else, so that ChooseKey and TakeChosenKey compare numbers of the
    // same count.
    ++updates;
    const std::uint64_t loads = SceneManager::Instance().loadCount;
    // Runs once for each new value of the load count, as the freshly loaded title has its own
    // ContinueBtn. The button is hidden as well as shown here, depending on CanContinue.
    if (loads != titleCheckedAtLoad) {
        titleCheckedAtLoad = loads;
        ShowNamed("ContinueBtn", ProgressKeeper::Instance().CanContinue());
    }
    // While a key is being chosen Navigate does not run, so pressing Enter or an arrow key is
    // offered as a binding and does not move or run the marker.
    if (choosingKey)
        TakeChosenKey();
    else
        Navigate();
    // Read after the keys were handled, because Navigate may have resumed the game. What is
    // remembered is the state this update leaves behind; a change made between updates then shows
    // up as a difference in Navigate.
    const bool paused = World().Systems().Mode().Paused();
    seenScreen = screen;
    seenPaused = paused;
    PlaceMarker();
}

void MenuControllerSystem::ShowNamed(const char* name, bool shown) {
    EcsWorld& world = World();
    // Every entity of that name is switched, not just the first one found.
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
    // A list left from a scene that was not cleared through ClearMenus is forgotten; its
    // entities went with that scene.
    menuEntities.assign(SLOT_COUNT, EntityHandle{});
    menuOffsets.assign(SLOT_COUNT, glm::vec2{0.f, 0.f});
    tried.assign(SLOT_COUNT, false);
    for (std::size_t slot = 0; slot < MADE_AT_LOAD; ++slot) Make(slot);
    marked = NO_ENTITY;
    choosingKey.reset();
    ShowGroups({});
}

void MenuControllerSystem::Make(std::size_t slot) {
    if (slot >= menuEntities.size() || tried[slot]) return;
    // Set before the prefab is tried, so a prefab that fails is not tried again each time its
    // group is shown. InitMenus clears the flag for the next level.
    tried[slot] = true;
    const Entity entity = MakeFromPrefab(MENU_SLOTS[slot].prefab);
    menuEntities[slot] = World().HandleOf(entity);
    EcsWorld& world = World();
    if (entity == NO_ENTITY || !world.HasComponent<TransformComponent>(entity)) return;
    glm::vec2& position = world.GetComponent<TransformComponent>(entity).position;
    // The offset must be saved before the camera is added, since `position` refers to the
    // component itself. With a prefab position of (100, 50) and the camera at (640, 0), the offset
    // stays (100, 50) and the entity goes to (740, 50).
    menuOffsets[slot] = position;
    // Slots made at load keep the bare prefab position until RepositionMenus runs. A slot made
    // later appears at once, so it gets the camera's position here.
    if (slot >= MADE_AT_LOAD) position += CameraState::Instance().position;
    if (MENU_SLOTS[slot].group != MenuGroup::Crosshair) SetShown(entity, false);
}

void MenuControllerSystem::ClearMenus() {
    EcsWorld& world = World();
    while (!menuEntities.empty()) {
        // An entity that is already gone resolves to NO_ENTITY and is only dropped from the list.
        // Once the list is empty, Open and Close do nothing until InitMenus fills it again.
        const Entity entity = world.Resolve(menuEntities.back());
        menuEntities.pop_back();
        if (entity != NO_ENTITY) world.DestroyEntity(entity);
    }
    menuOffsets.clear();
    tried.clear();
    marked = NO_ENTITY;
    choosingKey.reset();
}

void MenuControllerSystem::RepositionMenus() {
    EcsWorld& world = World();
    const glm::vec2 camera = CameraState::Instance().position;
    for (std::size_t slot = 0; slot < menuEntities.size(); ++slot) {
        const Entity entity = SlotEntity(slot);
        const glm::vec2 offset = slot < menuOffsets.size() ? menuOffsets[slot] : glm::vec2{0.f, 0.f};
        // The position is set from camera and offset and not moved by a difference, so calling
        // this repeatedly does not make the menus drift.
        if (entity != NO_ENTITY && world.HasComponent<TransformComponent>(entity))
            world.GetComponent<TransformComponent>(entity).position = camera + offset;
    }
}

Entity MenuControllerSystem::SlotEntity(std::size_t slot) const {
    return slot < menuEntities.size() ? World().Resolve(menuEntities[slot]) : NO_ENTITY;
}

Entity MenuControllerSystem::Slot(std::string_view prefab) const {
    for (std::size_t i = 0; i < menuEntities.size() && i < SLOT_COUNT; ++i)
        if (prefab == MENU_SLOTS[i].prefab) return SlotEntity(i);
    return NO_ENTITY;
}

bool MenuControllerSystem::Shown(Entity entity) {
    EcsWorld& world = World();
    if (entity == NO_ENTITY || !world.IsAlive(entity) || !world.HasComponent<UIComponent>(entity)) return false;
    if (!world.GetComponent<UIComponent>(entity).uiActive) return false;
    // An entity without a text component is judged by its UI flag alone; a text line with the flag
    // on but no text counts as hidden.
    return !world.HasComponent<TextComponent>(entity) || !world.GetComponent<TextComponent>(entity).text.empty();
}

// A text line has no picture to hide: an empty line draws nothing. WriteTexts gives a shown
// line its text.
void MenuControllerSystem::SetShown(Entity entity, bool shown) {
    EcsWorld& world = World();
    if (entity == NO_ENTITY || !world.IsAlive(entity)) return;
    if (world.HasComponent<UIComponent>(entity)) world.GetComponent<UIComponent>(entity).uiActive = shown;
    if (!shown && world.HasComponent<TextComponent>(entity)) world.GetComponent<TextComponent>(entity).text.clear();
}

bool MenuControllerSystem::IsMenuLevel() {
    return LevelRoles::Game().IsMenuLevel(SceneManager::Instance().currentLevel);
}

// While playing, a menu level shows its open question over the background and any level
// shows the controls picture; paused, every screen has the background under it.
std::vector<MenuGroup> MenuControllerSystem::GroupsOf(MenuScreen shownScreen, bool paused, bool menuLevel) const {
    using G = MenuGroup;
    // The two questions need a pause or a menu level behind them. In a running ordinary level they
    // give no groups, so nothing is drawn over the play.
    const bool overScene = paused || menuLevel;
    switch (shownScreen) {
    case MenuScreen::None: return {};
    case MenuScreen::Paused: return {G::Background, G::PauseMenu};
    case MenuScreen::HowToPlay:
        // The pause menu stays in the list under the picture. Markable takes only the topmost
        // layer, so buttons on a lower one cannot be marked meanwhile.
        if (paused) return {G::Background, G::PauseMenu, G::Controls, G::ControlsKeys};
        return {G::Controls, G::ControlsKeys};
    case MenuScreen::QuitConfirm:
        if (overScene) return {G::Background, G::QuitDialog, G::Answers};
        return {};
    case MenuScreen::MainMenuConfirm:
        if (overScene) return {G::Background, G::MainMenuDialog, G::Answers};
        return {};
    case MenuScreen::Options: return {G::Background, G::Options, G::OptionValues};
    case MenuScreen::Count: break;
    }
    return {};
}

void MenuControllerSystem::UpdateMenus() {
    if (!appState.running) {
        screen = MenuScreen::None;
        choosingKey.reset();
        ShowGroups({});
        return;
    }
    const bool paused = World().Systems().Mode().Paused();
    // A pause opens the pause menu unless another screen is open.
    if (paused && screen == MenuScreen::None) screen = MenuScreen::Paused;
    // Only the pause menu closes with the pause; another open screen, such as the options, stays.
    // Together with the line above, this means that setting the screen to None while paused leads
    // back to the pause menu, which is how the No answer returns there.
    if (!paused && screen == MenuScreen::Paused) screen = MenuScreen::None;
    // Groups first, texts second: WriteTexts skips lines whose UI flag is off, and hiding a line
    // has just cleared its text.
    ShowGroups(GroupsOf(screen, paused, IsMenuLevel()));
    WriteTexts();
}

void MenuControllerSystem::ShowGroups(const std::vector<MenuGroup>& groups) {
    for (std::size_t i = 0; i < menuEntities.size() && i < SLOT_COUNT; ++i) {
        const MenuGroup group = MENU_SLOTS[i].group;
        // The crosshair is left as its prefab made it, and the marker belongs to PlaceMarker, so
        // neither follows the open screen.
        if (group == MenuGroup::Crosshair || group == MenuGroup::Marker) continue;
        const bool shown = std::find(groups.begin(), groups.end(), group) != groups.end();
        // Make leaves a new entity hidden, so it must come before SetShown. For a slot already
        // tried it returns at once.
        if (shown) Make(i);
        SetShown(SlotEntity(i), shown);
    }
}

// The values in force, into the lines that are shown.
void MenuControllerSystem::WriteTexts() {
    EcsWorld& world = World();
    const Settings& settings = SettingsKeeper::Instance().Current();
    const auto write = [&](const char* prefab, const std::string& text) {
        const Entity entity = Slot(prefab);
        // A hidden line must stay empty, because its text would be drawn even with the UI flag
        // off.
        if (entity == NO_ENTITY || !world.IsAlive(entity) || !world.HasComponent<TextComponent>(entity) ||
            !world.HasComponent<UIComponent>(entity) || !world.GetComponent<UIComponent>(entity).uiActive)
            return;
        world.GetComponent<TextComponent>(entity).text = text;
    };
    write("MusicValue", std::to_string(settings.musicVolume) + "%");
    write("EffectsValue", std::to_string(settings.effectsVolume) + "%");
    write("FullScreenValue", OnOff(settings.fullScreen));
    write("VsyncValue", OnOff(settings.vsync));
    for (const KeyLines& line : KEY_LINES) {
        const char* name = KeyName(settings.keys.KeyOf(line.action));
        const std::string key = name ? name : "?";
        // An empty choosingKey equals no action, so the prompt replaces the key only on the row
        // being bound. The controls picture below goes on showing the key in force.
        write(line.optionValue, choosingKey == line.action ? CHOOSING_TEXT : key);
        write(line.controlsKey, key);
    }
}

void MenuControllerSystem::ResumeGame() {
    // The pause has to end before UpdateMenus runs, or the screen None would be turned back into
    // the pause menu.
    LevelFlow::Resume();
    screen = MenuScreen::None;
    choosingKey.reset();
    UpdateMenus();
}

// Opens a screen over the one open now, which Close goes back to.
void MenuControllerSystem::Open(MenuScreen opened) {
    if (menuEntities.empty()) return;
    RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
    // Only the pause menu or nothing is remembered, not the screen that was open, so screens do
    // not stack deeper than one.
    returnScreen = World().Systems().Mode().Paused() ? MenuScreen::Paused : MenuScreen::None;
    screen = opened;
    marked = NO_ENTITY;
    UpdateMenus();
}

void MenuControllerSystem::Close() {
    if (menuEntities.empty()) return;
    RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
    choosingKey.reset();
    // If the pause ended while the screen was open, the remembered pause menu no longer applies.
    // If the game was paused after opening, None is remembered and UpdateMenus turns it into the
    // pause menu.
    screen = World().Systems().Mode().Paused() ? returnScreen : MenuScreen::None;
    marked = NO_ENTITY;
    UpdateMenus();
}

void MenuControllerSystem::OnKey(int key) {
    if (key == KEY_F6) {
        // F6 is answered before the checks below, so it also works while the mode is not running.
        // Calling an empty std::function would throw, hence the test.
        if (toggleVsync) toggleVsync();
        WriteTexts();
        return;
    }
    if (!World().Systems().Mode().Running() || !appState.windowFocused) return;
    if (key == KEY_F8) SendEvent(CameraShakeEvent(SHAKE_STRENGTH), {CAMERA_SYSTEM});
}

// Only a living entity with a transform, a UI element and a sprite can be clicked: an entity
// destroyed earlier in the frame has already left this system. A click while a key is being
// chosen gives up the choice.
void MenuControllerSystem::OnPicked(Entity entity) {
    if (!World().Systems().Mode().Running() || !entities.contains(entity)) return;
    if (choosingKey) {
        choosingKey.reset();
        WriteTexts();
    }
    Act(ActionOf(entity), entity);
}

MenuAction MenuControllerSystem::ActionOf(Entity entity) const {
    if (entity == NO_ENTITY || !World().IsAlive(entity)) return MenuAction::None;
    return MenuActionNamed(World().GetHierarchyInfo(entity).name);
}

void MenuControllerSystem::Act(MenuAction action, Entity clicked) {
    ProgressKeeper& progress = ProgressKeeper::Instance();
    std::string continued;
    switch (action) {
    case MenuAction::None: return;
    case MenuAction::NewGame:
        // The question is asked only when there is progress to lose; otherwise the first level
        // starts directly.
        if (progress.CanContinue())
            AskNewGame(true);
        else
            StartGame(LevelRoles::Game().firstLevel);
        return;
    case MenuAction::NewGameYes:
        progress.NewGame();
        StartGame(LevelRoles::Game().firstLevel);
        return;
    case MenuAction::NewGameNo: AskNewGame(false); return;
    case MenuAction::Continue:
        // `continued` receives the level to load and is used only when Continue reports success;
        // on failure the title stays as it is.
        if (progress.Continue(continued)) StartGame(continued);
        return;
    case MenuAction::ShowCredits:
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        ShowNamed("Credits", true);
        return;
    case MenuAction::HideCredits:
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        // With a clicked entity only that one is hidden; without one, everything named Credits is.
        if (clicked != NO_ENTITY) SetShown(clicked, false);
        else ShowNamed("Credits", false);
        return;
    case MenuAction::ShowHowToPlay: Open(MenuScreen::HowToPlay); return;
    case MenuAction::HideHowToPlay: Close(); return;
    case MenuAction::Resume:
        PlayerStatus::Instance().indicatorsVisible = true;
        RepositionMenus();
        ResumeGame();
        return;
    case MenuAction::AskMainMenu:
        // Set directly and not through Open, so no button sound is requested and returnScreen
        // keeps its value. The No answer does not need it.
        screen = MenuScreen::MainMenuConfirm;
        UpdateMenus();
        return;
    case MenuAction::AskQuit:
        screen = MenuScreen::QuitConfirm;
        UpdateMenus();
        return;
    case MenuAction::Yes: ConfirmYes(); return;
    case MenuAction::No:
        screen = MenuScreen::None;
        UpdateMenus();
        return;
    case MenuAction::ShowOptions: Open(MenuScreen::Options); return;
    case MenuAction::HideOptions: Close(); return;
    case MenuAction::MusicDown:
    case MenuAction::MusicUp:
    case MenuAction::EffectsDown:
    case MenuAction::EffectsUp: ChangeVolume(action); return;
    case MenuAction::FullScreen:
    case MenuAction::Vsync: {
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        Settings settings = SettingsKeeper::Instance().Current();
        // The reference points into the local copy, so the flip takes effect only when Change is
        // given the whole copy. WriteTexts must follow, as it reads the settings back.
        bool& flag = action == MenuAction::FullScreen ? settings.fullScreen : settings.vsync;
        flag = !flag;
        SettingsKeeper::Instance().Change(settings);
        WriteTexts();
        return;
    }
    case MenuAction::BindRunLeft: ChooseKey(KeyAction::RunLeft); return;
    case MenuAction::BindRunRight: ChooseKey(KeyAction::RunRight); return;
    case MenuAction::BindJump: ChooseKey(KeyAction::Jump); return;
    case MenuAction::BindPause: ChooseKey(KeyAction::Pause); return;
    case MenuAction::Count: break;
    }
}

// One step of a volume; the button's own sound plays after the change, so a change of the
// effects volume is heard at once.
void MenuControllerSystem::ChangeVolume(MenuAction action) {
    Settings settings = SettingsKeeper::Instance().Current();
    const bool music = action == MenuAction::MusicDown || action == MenuAction::MusicUp;
    const bool up = action == MenuAction::MusicUp || action == MenuAction::EffectsUp;
    int& volume = music ? settings.musicVolume : settings.effectsVolume;
    // The clamp makes the last step shorter: with a step of 10, a volume of 5 lowered once gives
    // -5, which becomes 0.
    volume = std::clamp(volume + (up ? VOLUME_STEP_PERCENT : -VOLUME_STEP_PERCENT), 0, MAX_VOLUME_PERCENT);
    SettingsKeeper::Instance().Change(settings);
    RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
    WriteTexts();
}

// The next key pressed on the keyboard, in a later frame, becomes the action's key.
void MenuControllerSystem::ChooseKey(KeyAction action) {
    RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
    choosingKey = action;
    // Chosen during update 50, this stores 50, and TakeChosenKey first takes a key in update 51.
    // The press that picked the row is thus not taken as its new key.
    choosingSince = updates;
    WriteTexts();
}

// A key that cannot be bound (a function key) is passed over; the gamepad's jump or pause
// button gives the choice up.
void MenuControllerSystem::TakeChosenKey() {
    if (updates <= choosingSince || !appState.windowFocused) return;
    const auto input = World().GetSystem<InputManager>();
    if (!input) return;
    const std::optional<int> key = input->KeyboardKeyTriggered();
    if (key && IsBindableKey(*key)) {
        Settings settings = SettingsKeeper::Instance().Current();
        // Bind needs the action, so the choice is reset only afterwards. It must be reset before
        // WriteTexts, or the row would still show the prompt and not the new key.
        settings.keys.Bind(*choosingKey, *key);
        choosingKey.reset();
        SettingsKeeper::Instance().Change(settings);
        RequestSound(BUTTON_SOUND, BUTTON_VOLUME);
        WriteTexts();
        return;
    }
    // With no keyboard key reported, these triggers can only come from the gamepad. Escape or
    // Space on the keyboard arrives as `key` and is bound, or passed over if it cannot be.
    if (!key && (input->IsTriggered(KEY_ESCAPE) || input->IsTriggered(KEY_SPACE))) {
        choosingKey.reset();
        WriteTexts();
    }
}

std::vector<Entity> MenuControllerSystem::Markable() const {
    EcsWorld& world = World();
    std::vector<Entity> found;
    // Starts at the smallest value so that the first candidate sets the layer, even one with a
    // negative depth.
    std::int32_t top = std::numeric_limits<std::int32_t>::min();
    // An open screen is the menus' own; with none open, the level's buttons are.
    const bool menusOpen = screen != MenuScreen::None;
    for (Entity entity : entities) {
        if (ActionOf(entity) == MenuAction::None || !Shown(entity)) continue;
        const bool menuEntity =
            std::find(menuEntities.begin(), menuEntities.end(), world.HandleOf(entity)) != menuEntities.end();
        if (menuEntity != menusOpen) continue;
        // The division drops the remainder: depths 114 and 112 both give 11, while 45 gives 4 and
        // 10 gives 1.
        const std::int32_t layer = world.GetComponent<TransformComponent>(entity).z / MARK_LAYER_DEPTHS;
        // A higher layer discards what was collected so far, so one pass is enough whatever order
        // the entities come in.
        if (layer > top) {
            found.clear();
            top = layer;
        }
        if (layer == top) found.push_back(entity);
    }
    std::sort(found.begin(), found.end(), [&](Entity a, Entity b) {
        const glm::vec2 pa = world.GetComponent<TransformComponent>(a).position;
        const glm::vec2 pb = world.GetComponent<TransformComponent>(b).position;
        // The larger y comes first, and x decides only within a row. Buttons at (0, 100), (50, 40)
        // and (10, 40) are visited as (0, 100), (10, 40), (50, 40).
        return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
    return found;
}

// Up and left mark the previous button, down and right the next (the gamepad's d-pad up and
// down too); Enter or the jump key (the gamepad's south button) runs the marked one; the pause
// key (the gamepad's Start) goes back. The run keys do not mark: a player running on a menu
// level starts nothing by the jump key.
void MenuControllerSystem::Navigate() {
    const SystemManager& systems = World().Systems();
    if (!systems.Mode().Running() || !appState.windowFocused) return;
    const bool paused = systems.Mode().Paused();
    // The screen or the pause changed since the last update, so this update's keys are ignored.
    // Without this, the key that paused the game could close the pause menu at once.
    if (screen != seenScreen || paused != seenPaused) return;
    const auto input = World().GetSystem<InputManager>();
    if (!input) return;
    const auto pressed = [&](int key) { return input->IsTriggered(key) && input->GameOwns(key); };
    const std::vector<Entity> markable = Markable();
    const auto at = std::find(markable.begin(), markable.end(), marked);
    if (pressed(KEY_ESCAPE)) {
        // The order of BACK_ACTIONS decides, not the position on the screen: all buttons are
        // searched for the first action before the second is tried.
        for (MenuAction back : BACK_ACTIONS)
            for (Entity entity : markable)
                if (ActionOf(entity) == back) return Act(back, entity);
        // Reached when no shown button goes back, as on the pause menu itself. It stands before
        // the test for an empty list, so the pause can be left even if no button could be made.
        if (paused && screen == MenuScreen::Paused) ResumeGame();
        return;
    }
    if (markable.empty()) return;
    const bool previous = pressed(KEY_UP) || pressed(KEY_LEFT);
    const bool next = pressed(KEY_DOWN) || pressed(KEY_RIGHT);
    if (previous || next) {
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(markable.size());
        // With three buttons and none marked, next goes from -1 to 0 and previous from 0 to 2, the
        // last. Adding count - 1 in place of subtracting 1 keeps the sum from going negative,
        // where % would give a negative index. If both directions are pressed, next wins.
        std::ptrdiff_t index = at == markable.end() ? (next ? -1 : 0) : at - markable.begin();
        index = (index + (next ? 1 : count - 1)) % count;
        marked = markable[static_cast<std::size_t>(index)];
        return;
    }
    // `at` is past the end when the marked button is no longer markable, so a stale mark runs
    // nothing.
    if ((pressed(KEY_ENTER) || pressed(KEY_SPACE)) && at != markable.end()) Act(ActionOf(marked), marked);
}

// The marker stands left of the marked button while that button can be marked.
void MenuControllerSystem::PlaceMarker() {
    // The marker is made only once something is marked, so a level played with the mouse alone
    // does not carry it.
    if (marked != NO_ENTITY)
        for (std::size_t slot = 0; slot < menuEntities.size(); ++slot)
            if (MENU_SLOTS[slot].group == MenuGroup::Marker) Make(slot);
    const Entity marker = Slot("MenuMarker");
    if (marker == NO_ENTITY || !World().IsAlive(marker)) return;
    const std::vector<Entity> markable = marked == NO_ENTITY ? std::vector<Entity>{} : Markable();
    // Drops the mark when its button was hidden, destroyed or covered by a higher layer; the
    // marker is then hidden too.
    if (std::find(markable.begin(), markable.end(), marked) == markable.end()) marked = NO_ENTITY;
    SetShown(marker, marked != NO_ENTITY);
    if (marked == NO_ENTITY) return;
    EcsWorld& world = World();
    const TransformComponent& button = world.GetComponent<TransformComponent>(marked);
    TransformComponent& transform = world.GetComponent<TransformComponent>(marker);
    // Positions are centres and scales full widths. A button at x 400 and 200 wide with a marker
    // 30 wide gives 400 - 100 - 20 - 15 = 265, which leaves the gap of 20 between their edges.
    transform.position = {button.position.x - button.scale.x / 2.f - MARKER_GAP - transform.scale.x / 2.f,
                          button.position.y};
}

// The screen fades out once per game; its end requests `level` (the graphics system's
// transition).
void MenuControllerSystem::StartGame(const std::string& level) {
    SystemManager& systems = World().Systems();
    PlayerStatus& status = PlayerStatus::Instance();
    // With the slots gone, the UpdateMenus at the end has nothing left to show, and the mark and
    // any key choice are forgotten.
    ClearMenus();
    LevelFlow::GoAfterFade(level);
    if (!status.startFadeSent) {
        SendEvent(FadeEvent(NO_ENTITY, START_FADE_VELOCITY, true), {GRAPHICS_SYSTEM});
        status.startFadeSent = true;
    }
    // The mode is set before UpdateMenus reads it, as a pause still in force would reopen the
    // pause menu.
    systems.Mode().Run();
    status.indicatorsVisible = true;
    screen = MenuScreen::None;
    UpdateMenus();
}

void MenuControllerSystem::ConfirmYes() {
    // Both questions share one Yes button, so the open screen tells which one was answered. On any
    // other screen the answer does nothing.
    if (screen == MenuScreen::QuitConfirm) {
        appState.running = false;
        return;
    }
    if (screen != MenuScreen::MainMenuConfirm) return;
    PlayerStatus& status = PlayerStatus::Instance();
    status.indicatorsVisible = false;
    status.ResetStatus();
    status.endingStarted = false;
    LevelFlow::GoTo(LevelRoles::Game().mainMenu);
    screen = MenuScreen::None;
}

}  // namespace Vantor
