#pragma once
// Plays tests/data/menus/MenuLevel.json with the shipped menu prefabs: the player scenario's
// scratch resources and frame loop, with the menu level under the names the menus treat
// specially ("Level 20.json", the main menu) and not ("Level 40.json").
#include <filesystem>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/UIComponent.h"
#include "game/MenuControllerSystem.h"
#include "tests/game/PlayerTestSupport.h"

namespace Vantor::Testing {

inline const std::string MENU_LEVEL = "Level 40.json";
inline const std::string MAIN_MENU_LEVEL = "Level 20.json";

class MenuScenario : public PlayerScenario {
protected:
    void SetUp() override {
        PlayerScenario::SetUp();
        const std::filesystem::path fixture = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/data/menus/MenuLevel.json";
        for (const std::string& name : {MENU_LEVEL, MAIN_MENU_LEVEL, std::string("Level 10.json")})
            std::filesystem::copy_file(fixture, "Resources/Levels/" + name);
        menus = World().GetSystem<MenuControllerSystem>().get();
    }

    // Loads a level and lets it settle while playing.
    void Play(const std::string& level) {
        ASSERT_TRUE(SceneManager::Instance().LoadLevel(level));
        World().Systems().Mode().Run();
        Script("");
        Frames(2);
    }

    // The menu entity made from `prefab`.
    Entity Menu(const std::string& prefab) const { return menus->Slot(prefab); }

    // The first entity of that hierarchy name.
    static Entity Named(const std::string& name) {
        for (Entity entity : World().GetActiveEntities())
            if (World().GetHierarchyInfo(entity).name == name) return entity;
        return NO_ENTITY;
    }

    static bool Shown(Entity entity) { return MenuControllerSystem::Shown(entity); }

    // The prefab names of the menu entities now shown, the crosshair left out.
    std::vector<std::string> ShownMenus() const {
        std::vector<std::string> shown;
        for (std::size_t i = 1; i < menus->menuEntities.size(); ++i)
            if (Shown(menus->SlotEntity(i))) shown.push_back(MenuControllerSystem::MENU_SLOTS[i].prefab);
        return shown;
    }

    // The text a menu line shows now.
    std::string TextOf(const std::string& prefab) const {
        const Entity entity = Menu(prefab);
        return entity == NO_ENTITY ? "" : World().GetComponent<TextComponent>(entity).text;
    }

    // A click on the entity, as the picking system reports it.
    static void Click(Entity entity) { SendEvent(EntPickedEvent(entity), {MENU_CONTROLLER_SYSTEM}); }

    MenuControllerSystem* menus = nullptr;
};

}  // namespace Vantor::Testing
