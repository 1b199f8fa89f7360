#include "LightsFlicker.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/Random.h"
#include "engine/graphics/LightComponent.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
constexpr float SPEED_PERCENT = 100.f;
}  // namespace

// A flicker range of 0 would give no range at all; it counts as 1.
LightsFlicker::LightsFlicker(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    if (FlickerRange() == 0) FlickerRange() = 1;
}

void LightsFlicker::AISetActiveStates() { SetGatedIdleActive(); }

// The new factors are draw / q with q = RANDOM_MAX / range in whole numbers, taken as a real
// division, so they spread evenly over 0 to about the range. A q of 0 (a range above
// RANDOM_MAX) leaves the light as it is.
void LightsFlicker::AIIdleUpdate() {
    Random& random = Random::Instance();
    timer += Scripts::ScaledDelta();
    const float threshold =
        static_cast<float>(random.Draw()) * (FlickerWait() / SPEED_PERCENT) / static_cast<float>(Random::RANDOM_MAX);
    if (timer <= threshold || !World().HasComponent<LightComponent>(entity)) return;
    const int q = Random::RANDOM_MAX / FlickerRange();
    if (q != 0) {
        auto& light = World().GetComponent<LightComponent>(entity);
        light.ambientFactor = static_cast<float>(random.Draw()) / static_cast<float>(q);
        light.specularFactor = static_cast<float>(random.Draw()) / static_cast<float>(q);
    }
    timer = 0.f;
}

}  // namespace Vantor
