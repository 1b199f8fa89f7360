#pragma once
// Builds, shows and answers the pause menu and its confirmation dialog, and the buttons a
// level places itself (the main menu's "StartBtn", "CreditsBtn", ...). The scene manager
// builds the menus first on every level load, so menu entities take the lowest ids. Menus
// keep a fixed offset from the camera; they are placed again whenever the game pauses.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/System.h"

namespace Vantor {

class MenuControllerSystem : public ListeningSystem {
public:
    // The prefabs of the menu, in order: the crosshair first (never hidden by the menus), the
    // controls picture last.
    static constexpr const char* MENU_PREFABS[] = {"crosshair", "MainMenu_Bg",  "PausedTexture", "HowToPlayBtn",
                                                   "Resume",    "QuitBtn",      "MainMenuBtn",   "HowToPlay"};
    // The prefabs of the confirmation dialog, in order.
    static constexpr const char* DIALOG_PREFABS[] = {"ExitBtn", "MainMenuTitle", "YesBtn", "NoBtn"};
    static constexpr const char* BUTTON_SOUND = "Resources/Sounds/button.ogg";
    static constexpr float BUTTON_VOLUME = 0.33f;
    static constexpr float SHAKE_STRENGTH = 220.f;

    MenuControllerSystem() : ListeningSystem(MENU_CONTROLLER_SYSTEM) {}

    void Init() override;
    // Shows the title's "ContinueBtn" after each level load when there is a saved game.
    void Update() override;
    void Shutdown() override {}
    void Receive(Event& event) override;

    // Creates the menu and dialog entities from their prefabs, hidden (the crosshair keeps
    // its prefab's look). A missing prefab leaves its slot empty: the other entries keep
    // their places and work.
    void InitMenus();
    // Destroys the menu and dialog entities, the last first.
    void ClearMenus();
    // Puts every menu and dialog entity at the camera's position plus its offset.
    void RepositionMenus();
    // Shows and hides the menu and dialog entities for the current state.
    void UpdateMenus();
    // Leaves the pause: the game runs at normal speed with every dialog closed.
    void ResumeGame();

    // The action a click on `entity` runs: its place in the menus, else its hierarchy name.
    std::string ActionName(Entity entity);
    // Runs the action of that name (unknown names do nothing).
    void Act(const std::string& action, Entity clicked);

    // F6; the window that switches vsync belongs to the application.
    std::function<void()> toggleVsync;

    // Slots in prefab order; NO_ENTITY where the prefab could not be made.
    std::vector<Entity> menuEntities;
    std::vector<Entity> dialogEntities;
    bool quitConfirm = false;
    bool mainMenuConfirm = false;
    bool howToPlayShown = false;
    // Each slot's position as created (its offset from the camera), in the order of
    // menuEntities then dialogEntities; unused for a slot without a transform.
    std::vector<glm::vec2> menuOffsets;

private:
    void OnKey(int key);
    void OnPicked(Entity entity);
    void SetShown(Entity entity, bool shown);
    void ShowControls(bool shown);
    // The states of UpdateMenus.
    void ShowPlaying(bool specialLevel);
    void ShowPaused();
    void ShowConfirmation();
    void HideAll();
    void StartGame(const std::string& level);
    // The title's question before "New Game" replaces a saved game.
    void AskNewGame(bool shown);
    void ShowNamed(const char* name, bool shown);
    void ConfirmYes();
    static bool IsSpecialLevel();

    std::uint64_t titleCheckedAtLoad = 0;
};

}  // namespace Vantor
