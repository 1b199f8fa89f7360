#include "LightsFlicker.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/Random.h"
#include "engine/graphics/LightComponent.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
constexpr float SPEED_PERCENT = 100.f;
}  // namespace

// A "Health" of 0 would give no range at all; it counts as 1.
LightsFlicker::LightsFlicker(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    if (this->stats->health == 0) this->stats->health = 1;
}

void LightsFlicker::AISetActiveStates() { SetGatedIdleActive(); }

// The new factors are draw / q with q = RANDOM_MAX / health in whole numbers, taken as a real
// division, so they spread evenly over 0 to about `health`. A q of 0 (health above
// RANDOM_MAX) leaves the light as it is.
void LightsFlicker::AIIdleUpdate() {
    Random& random = Random::Instance();
    timer += Scripts::ScaledDelta();
    const float threshold =
        static_cast<float>(random.Draw()) * (stats->speed / SPEED_PERCENT) / static_cast<float>(Random::RANDOM_MAX);
    if (timer <= threshold || !World().HasComponent<LightComponent>(entity)) return;
    const int q = Random::RANDOM_MAX / stats->health;
    if (q != 0) {
        auto& light = World().GetComponent<LightComponent>(entity);
        light.ambientFactor = static_cast<float>(random.Draw()) / static_cast<float>(q);
        light.specularFactor = static_cast<float>(random.Draw()) / static_cast<float>(q);
    }
    timer = 0.f;
}

}  // namespace Vantor
