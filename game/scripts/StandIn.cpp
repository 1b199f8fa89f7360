/*
 * Gives scripts their shared test for a running game and a step towards a target.
 */
#include <cmath>
#include "game/scripts/ScriptComponent.h"
#include "game/scripts/ScriptSupport.h"
namespace Vantor {
void ScriptComponent::SetGatedIdleActive() { if (GameIsPlaying()) SetActive(AIState::Idle); }
glm::vec2 ScriptComponent::StepToward(glm::vec2& position, glm::vec2 target) const {
    const glm::vec2 d = target - position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // No distance means no direction, and dividing by zero would give NaN.
    if (length == 0.f) return {0.f, 0.f};
    const glm::vec2 direction = d / length;
    // Speed 2 over 0.02 s moves 4 units.
    position += direction * stats->speed * 100.f * Scripts::ScaledDelta();
    return direction;
}
bool ScriptComponent::GameIsPlaying() { return Scripts::GameRunning(); }
}
