#pragma once
// A light that flickers: at random moments (sooner for a low "Speed") its ambient and
// specular factors jump to random values between 0 and its "Health".
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class LightsFlicker : public ScriptComponent {
public:
    LightsFlicker(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AISetActiveStates() override;
    void AIIdleUpdate() override;

    float timer = 0.f;
};

}  // namespace Vantor
