/*
 * Turns the share of souls collected in the current level into the width and position of a bar
 * sprite. Each idle update reads LevelCompletion, shifts the sprite when that share has changed,
 * then eases the width a little further.
 */
#include "ProgressBar.h"

#include <cmath>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/PlayerStatus.h"

namespace Vantor {

float LevelCompletion() {
    const PlayerStatus& player = PlayerStatus::Instance();
    const std::uint64_t souls = player.SoulsInLevel(player.currentLevelIndex);
    // Without this, 0 / 0 would give NaN, which would spread into the bar's position and scale.
    if (souls == 0) return 0.f;
    return static_cast<float>(player.CollectedSoulsInLevel()) / static_cast<float>(souls);
}

ProgressBar::ProgressBar(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent)
    : ScriptComponent(owner, logicComponent, statsComponent) {
    EcsWorld& world = World();
    if (world.HasComponent<TransformComponent>(entity)) world.GetComponent<TransformComponent>(entity).scale.x = 0.f;
}

void ProgressBar::AIIdleUpdate() {
    const float completion = LevelCompletion();
    EcsWorld& world = World();
    if (!world.HasComponent<TransformComponent>(entity)) return;
    TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
    if (completion != shownCompletion) {
        // Undo the old shift before applying the new one, so that shifts don't add up: at
        // completion 0.5 the offset is 0.5 * 141.25 = 70.625, at 1 it is 0.
        transform.position.x += std::abs(offsetX);
        offsetX = (1.f - completion) * HALF_WIDTH;
        transform.position.x -= std::abs(offsetX);
        shownCompletion = completion;
    }
    // The easing moves by whole units of remaining width, so the bar stops within one unit.
    transform.scale.x += std::trunc(completion * FULL_WIDTH - transform.scale.x) * EASE_RATE * FIXED_DT;
}

}  // namespace Vantor
