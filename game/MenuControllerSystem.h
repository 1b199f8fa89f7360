#pragma once
// Builds, shows and answers the main, pause and quit menus. It has no menus yet; the scene
// manager will build them first on every level load, so menu entities take the lowest ids.
#include "engine/core/System.h"

namespace Vantor {

class MenuControllerSystem : public ListeningSystem {
public:
    MenuControllerSystem() : ListeningSystem(MENU_CONTROLLER_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
