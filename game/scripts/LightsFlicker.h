#pragma once
// A light that flickers: at random moments (sooner for a low flicker wait) its ambient and
// specular factors jump to random values between 0 and its flicker range. Both numbers live
// in stats fields of other names (see the script table).
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class LightsFlicker : public ScriptComponent {
public:
    LightsFlicker(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AISetActiveStates() override;
    void AIIdleUpdate() override;

    float timer = 0.f;

private:
    // The highest factor a flicker draws, kept in "health"; 0 counts as 1.
    std::int32_t& FlickerRange() { return stats->health; }
    // The longest wait between flickers in hundredths of a second, kept in "speed".
    float FlickerWait() const { return stats->speed; }
};

}  // namespace Vantor
