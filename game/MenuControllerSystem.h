#pragma once
// Builds, shows and answers the menus: the pause menu, its confirmation dialogs, the controls
// picture, the options screen, and the buttons a level places itself (the title's "StartBtn",
// "OptionsBtn", ...). The scene manager builds the menus first on every level load, so menu
// entities take the lowest ids. Menus keep a fixed offset from the camera; they are placed
// again whenever the game pauses.
//
// What is open is one MenuScreen. A click runs the MenuAction its entity's name gives
// (MENU_ACTIONS); the keyboard and the gamepad move a marker over the buttons of the topmost
// open layer and run the marked one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EntityHandle.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/System.h"

namespace Vantor {

// What the menus show. None: nothing of the menus (playing, or a menu level's own screen).
enum class MenuScreen { None, Paused, HowToPlay, QuitConfirm, MainMenuConfirm, Options, Count };

enum class MenuAction {
    None,
    NewGame,
    NewGameYes,
    NewGameNo,
    Continue,
    ShowCredits,
    HideCredits,
    ShowHowToPlay,
    HideHowToPlay,
    Resume,
    AskMainMenu,
    AskQuit,
    Yes,
    No,
    ShowOptions,
    HideOptions,
    MusicDown,
    MusicUp,
    EffectsDown,
    EffectsUp,
    FullScreen,
    Vsync,
    BindRunLeft,
    BindRunRight,
    BindJump,
    BindPause,
    Count
};

// Each action and the entity name that runs it: the names level and prefab files give their
// buttons (the file format), so they stay as they are.
struct MenuActionRow {
    MenuAction action;
    const char* name;
};

inline constexpr MenuActionRow MENU_ACTIONS[] = {
    {MenuAction::None, ""},
    {MenuAction::NewGame, "StartBtn"},
    {MenuAction::NewGameYes, "NewGameYes"},
    {MenuAction::NewGameNo, "NewGameNo"},
    {MenuAction::Continue, "ContinueBtn"},
    {MenuAction::ShowCredits, "CreditsBtn"},
    {MenuAction::HideCredits, "Credits"},
    {MenuAction::ShowHowToPlay, "HowToPlayBtn"},
    {MenuAction::HideHowToPlay, "HowToPlay"},
    {MenuAction::Resume, "Resume"},
    {MenuAction::AskMainMenu, "MainMenuBtn"},
    {MenuAction::AskQuit, "QuitBtn"},
    {MenuAction::Yes, "YesBtn"},
    {MenuAction::No, "NoBtn"},
    {MenuAction::ShowOptions, "OptionsBtn"},
    {MenuAction::HideOptions, "OptionsBack"},
    {MenuAction::MusicDown, "MusicDown"},
    {MenuAction::MusicUp, "MusicUp"},
    {MenuAction::EffectsDown, "EffectsDown"},
    {MenuAction::EffectsUp, "EffectsUp"},
    {MenuAction::FullScreen, "FullScreenRow"},
    {MenuAction::Vsync, "VsyncRow"},
    {MenuAction::BindRunLeft, "RunLeftRow"},
    {MenuAction::BindRunRight, "RunRightRow"},
    {MenuAction::BindJump, "JumpRow"},
    {MenuAction::BindPause, "PauseRow"},
};
static_assert(std::size(MENU_ACTIONS) == static_cast<std::size_t>(MenuAction::Count), "one row per MenuAction");
constexpr bool MenuActionRowsInOrder() {
    for (std::size_t i = 0; i < std::size(MENU_ACTIONS); ++i)
        if (static_cast<std::size_t>(MENU_ACTIONS[i].action) != i) return false;
    return true;
}
static_assert(MenuActionRowsInOrder(), "MENU_ACTIONS rows follow the MenuAction order");

// The action of an entity name; None for a name no action has.
MenuAction MenuActionNamed(std::string_view name);
const char* MenuActionName(MenuAction action);

// The parts of the menus that are shown and hidden together.
enum class MenuGroup {
    Crosshair,       // always shown
    Background,      // the shade behind every open menu
    PauseMenu,       // title and buttons of the pause menu
    Controls,        // the controls picture
    ControlsKeys,    // the keys in force, written on the controls picture
    QuitDialog,      // the quit question
    MainMenuDialog,  // the main menu question
    Answers,         // Yes and No, shared by both questions
    Options,         // the options screen's title, rows and buttons
    OptionValues,    // the options' values, written on their rows
    Marker,          // the keyboard's and gamepad's selection
    Count
};

struct MenuSlot {
    const char* prefab;
    MenuGroup group;
};

class MenuControllerSystem : public ListeningSystem {
public:
    // The prefabs of the menus, in the order they are made: the crosshair first (never hidden).
    static constexpr MenuSlot MENU_SLOTS[] = {
        {"crosshair", MenuGroup::Crosshair},
        {"MainMenu_Bg", MenuGroup::Background},
        {"PausedTexture", MenuGroup::PauseMenu},
        {"HowToPlayBtn", MenuGroup::PauseMenu},
        {"Resume", MenuGroup::PauseMenu},
        {"OptionsBtn", MenuGroup::PauseMenu},
        {"QuitBtn", MenuGroup::PauseMenu},
        {"MainMenuBtn", MenuGroup::PauseMenu},
        {"HowToPlay", MenuGroup::Controls},
        {"ExitBtn", MenuGroup::QuitDialog},
        {"MainMenuTitle", MenuGroup::MainMenuDialog},
        {"YesBtn", MenuGroup::Answers},
        {"NoBtn", MenuGroup::Answers},
        {"HowToPlayRunLeft", MenuGroup::ControlsKeys},
        {"HowToPlayRunRight", MenuGroup::ControlsKeys},
        {"HowToPlayJump", MenuGroup::ControlsKeys},
        {"HowToPlayPause", MenuGroup::ControlsKeys},
        {"OptionsTitle", MenuGroup::Options},
        {"MusicRow", MenuGroup::Options},
        {"MusicDown", MenuGroup::Options},
        {"MusicUp", MenuGroup::Options},
        {"EffectsRow", MenuGroup::Options},
        {"EffectsDown", MenuGroup::Options},
        {"EffectsUp", MenuGroup::Options},
        {"FullScreenRow", MenuGroup::Options},
        {"VsyncRow", MenuGroup::Options},
        {"RunLeftRow", MenuGroup::Options},
        {"RunRightRow", MenuGroup::Options},
        {"JumpRow", MenuGroup::Options},
        {"PauseRow", MenuGroup::Options},
        {"OptionsBack", MenuGroup::Options},
        {"MusicValue", MenuGroup::OptionValues},
        {"EffectsValue", MenuGroup::OptionValues},
        {"FullScreenValue", MenuGroup::OptionValues},
        {"VsyncValue", MenuGroup::OptionValues},
        {"RunLeftValue", MenuGroup::OptionValues},
        {"RunRightValue", MenuGroup::OptionValues},
        {"JumpValue", MenuGroup::OptionValues},
        {"PauseValue", MenuGroup::OptionValues},
        {"MenuMarker", MenuGroup::Marker},
    };
    static constexpr std::size_t SLOT_COUNT = std::size(MENU_SLOTS);
    // The first slots are made on every level load and take the lowest ids; the others (the
    // options screen, the keys on the controls picture, the marker) are made the first time
    // they are shown in a level, so a level that never opens them (and the editor's
    // hierarchy) does not carry them.
    static constexpr std::size_t MADE_AT_LOAD = 13;
    static constexpr bool MadeAtLoad(MenuGroup group) {
        return group != MenuGroup::ControlsKeys && group != MenuGroup::Options && group != MenuGroup::OptionValues &&
               group != MenuGroup::Marker;
    }
    static constexpr bool SlotsMadeAtLoadComeFirst() {
        for (std::size_t i = 0; i < SLOT_COUNT; ++i)
            if (MadeAtLoad(MENU_SLOTS[i].group) != (i < MADE_AT_LOAD)) return false;
        return true;
    }
    static constexpr const char* BUTTON_SOUND = "Resources/Sounds/button.ogg";
    static constexpr float BUTTON_VOLUME = 0.33f;
    static constexpr float SHAKE_STRENGTH = 220.f;
    // World units between the marker and the left edge of the button it marks.
    static constexpr float MARKER_GAP = 20.f;
    // Depths are taken in layers of ten for marking: a dialog's buttons (depth 114) and the
    // pause menu's (112) are one layer, the title's buttons (10) and its question's (45) two.
    static constexpr std::int32_t MARK_LAYER_DEPTHS = 10;

    MenuControllerSystem() : ListeningSystem(MENU_CONTROLLER_SYSTEM) {}

    void Init() override;
    // Shows the title's "ContinueBtn" after each level load when there is a saved game; takes
    // a key for a binding being chosen; moves the marker and runs the marked button for the
    // keyboard and the gamepad.
    void Update() override;
    void Shutdown() override {}
    void Receive(Event& event) override;

    // Creates the MADE_AT_LOAD menu entities from their prefabs, hidden (the crosshair keeps
    // its prefab's look). A missing prefab leaves its slot empty: the other entries keep their
    // places and work.
    void InitMenus();
    // Destroys the menu entities, the last first.
    void ClearMenus();
    // Puts every menu entity at the camera's position plus its offset.
    void RepositionMenus();
    // Shows and hides the menu entities for the current screen.
    void UpdateMenus();
    // Leaves the pause: the game runs at normal speed with every menu closed.
    void ResumeGame();

    // The action a click on `entity` runs: the one its hierarchy name gives.
    MenuAction ActionOf(Entity entity) const;
    // Runs `action`; `clicked` is the entity that asked (NO_ENTITY from the keyboard).
    void Act(MenuAction action, Entity clicked);

    // The menu entity made from `prefab`; NO_ENTITY when it could not be made.
    Entity Slot(std::string_view prefab) const;
    // Whether the entity is shown: its UI element is on (a text line also has its text).
    static bool Shown(Entity entity);

    // The action whose key is being chosen on the options screen.
    std::optional<KeyAction> ChoosingKeyFor() const { return choosingKey; }
    // The button the keyboard and gamepad have marked; NO_ENTITY when none is.
    Entity Marked() const { return marked; }

    // F6; the window that switches vsync belongs to the application.
    std::function<void()> toggleVsync;

    // The entity of slot `slot` (MENU_SLOTS order); NO_ENTITY where the prefab could not be
    // made, is not made yet or is gone.
    Entity SlotEntity(std::size_t slot) const;
    // Slots in MENU_SLOTS order, by handle; empty while the level has no menus.
    std::vector<EntityHandle> menuEntities;
    // Each slot's position in its prefab (its offset from the camera); unused for a slot without
    // a transform.
    std::vector<glm::vec2> menuOffsets;
    MenuScreen screen = MenuScreen::None;

private:
    // Makes the slot's entity from its prefab (once per level; a missing prefab is named once),
    // hidden, at the camera plus its offset.
    void Make(std::size_t slot);
    void OnKey(int key);
    void OnPicked(Entity entity);
    void SetShown(Entity entity, bool shown);
    void ShowGroups(const std::vector<MenuGroup>& groups);
    // The groups `screen` shows, paused or not, on a menu level or not.
    std::vector<MenuGroup> GroupsOf(MenuScreen shownScreen, bool paused, bool menuLevel) const;
    void WriteTexts();
    void Open(MenuScreen opened);
    void Close();
    void StartGame(const std::string& level);
    // The title's question before "New Game" replaces a saved game.
    void AskNewGame(bool shown);
    void ShowNamed(const char* name, bool shown);
    void ConfirmYes();
    void ChangeVolume(MenuAction action);
    void ChooseKey(KeyAction action);
    void TakeChosenKey();
    // The keyboard and gamepad: marker moves, the marked button, going back.
    void Navigate();
    // The buttons the marker may visit: shown entities with an action (the menus' own while a
    // screen is open, else the level's), on the topmost layer (MARK_LAYER_DEPTHS) of those,
    // from the top down and left to right.
    std::vector<Entity> Markable() const;
    void PlaceMarker();
    static bool IsMenuLevel();

    std::uint64_t titleCheckedAtLoad = 0;
    // What the previous update saw open: keys act only on a screen open since then, so the
    // key that opened a screen does not also act on it.
    MenuScreen seenScreen = MenuScreen::None;
    bool seenPaused = false;
    MenuScreen returnScreen = MenuScreen::None;
    std::optional<KeyAction> choosingKey;
    std::uint64_t updates = 0;
    std::uint64_t choosingSince = 0;
    Entity marked = NO_ENTITY;
    std::vector<bool> tried;  // by slot: Make was called in this level
};

static_assert(MenuControllerSystem::SlotsMadeAtLoadComeFirst(),
              "MENU_SLOTS lists the MADE_AT_LOAD slots first, then the others");

}  // namespace Vantor
