#pragma once
// Makes a button grow while the cursor is over it: every frame, paused or not, the entity's
// scale is its scale at creation times 1.15 while the cursor lies in its box, and exactly that
// scale otherwise.
#include <glm/vec2.hpp>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class HoverOverButton : public ScriptComponent {
public:
    static constexpr float HOVER_SCALE = 1.15f;

    HoverOverButton(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AIInit() override;
    void AIIdleUpdate() override;

    // The transform's scale when the script was made.
    glm::vec2 baseScale{0.f, 0.f};
};

}  // namespace Vantor
