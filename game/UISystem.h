#pragma once
// Keeps interface entities fixed on screen: every step the game plays, each of them moves by
// as much as the camera moved since the step before.
#include <glm/vec3.hpp>

#include "engine/core/System.h"

namespace Vantor {

class UISystem : public System {
public:
    UISystem() : System(UI_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override {}

    // The camera's x, y and depth at the last step; the level loader sets it to the level's
    // starting camera position, so nothing jumps on a level's first step.
    glm::vec3 lastCameraPosition{0.f, 0.f, 0.f};
};

}  // namespace Vantor
