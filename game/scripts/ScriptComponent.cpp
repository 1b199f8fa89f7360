/*
 * Drives a script's callbacks: AIActiveStateUpdate picks at most one state handler per call, and
 * HandleCollision turns physics events into enter, stay and exit calls. The rest are helpers for
 * subclasses: ways to fill logic->activeStates, the movement step and the player's trigger rule.
 * States have to be marked before the update, since the update only reads them.
 */
#include "ScriptComponent.h"

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "game/PlayerStatus.h"

namespace Vantor {

ScriptComponent::ScriptComponent(Entity owner, const LogicComponent& logicComponent,
                                 const StatsComponent& statsComponent)
    : entity(owner),
      logic(std::make_shared<LogicComponent>(logicComponent)),
      stats(std::make_shared<StatsComponent>(statsComponent)) {}

void ScriptComponent::AIActiveStateUpdate() {
    // The designer's order is the priority; a value outside the three states is never active.
    for (AIState state : logic->states) {
        const auto bit = static_cast<std::size_t>(state);
        // The range check must come first, as test may not be given a bit past the set's end.
        if (bit >= logic->activeStates.size() || !logic->activeStates.test(bit)) continue;
        switch (state) {
            case AIState::Idle: AIIdleUpdate(); break;
            case AIState::Chase: AIChaseUpdate(); break;
            case AIState::Patrol: AIPatrolUpdate(); break;
        }
        logic->currentState = state;
        // One handler per call: with Patrol and Idle both active, whichever is listed first runs.
        return;
    }
}

void ScriptComponent::HandleCollision(Event& event) {
    const std::int32_t category = event.GetEventCat();
    // The cast below is unchecked, so events of other categories must leave here.
    if (category != CAT_COLLISION && category != CAT_TRIGGER) return;
    // Only boxes collide, so every collision or trigger event is a box-box one.
    using Box = BoxCollider2DComponent;
    auto& pair = static_cast<EntCollisionOrTrigger<Box, Box>&>(event);
    // The pair may name this entity on either side.
    const Entity other = pair.first.entity == entity ? pair.second.entity : pair.first.entity;
    const bool trigger = category == CAT_TRIGGER;
    switch (event.GetEventType()) {
        case EV_COLLISION_ENTER: trigger ? OnTriggerEnter(other) : OnCollisionEnter(other); break;
        case EV_COLLISION_STAY: trigger ? OnTriggerStay(other) : OnCollisionStay(other); break;
        case EV_COLLISION_EXIT: trigger ? OnTriggerExit(other) : OnCollisionExit(other); break;
        default: break;
    }
}

void ScriptComponent::OnTriggerEnter(Entity other) { ApplyPlayerTriggerRule(other); }

void ScriptComponent::SetIdleActive() { SetActive(AIState::Idle); }

void ScriptComponent::SetGatedIdleActive() {
    if (GameIsPlaying()) SetActive(AIState::Idle);
}

void ScriptComponent::SetGatedPatrolActive() {
    if (!GameIsPlaying()) return;
    SetActive(AIState::Patrol);
    SetActive(AIState::Idle);
}

void ScriptComponent::SetFinderActive() {
    if (!GameIsPlaying()) return;
    // Detection must run before the test, which reads the targets it leaves behind.
    AIDetect();
    if (!targets.empty()) SetActive(AIState::Chase);
    SetActive(AIState::Idle);
}

glm::vec2 ScriptComponent::StepToward(glm::vec2& position, glm::vec2 target) const {
    constexpr float UNITS_PER_SPEED = 100.f;
    const glm::vec2 offset = target - position;
    const glm::vec2 direction = offset == glm::vec2{0.f, 0.f} ? offset : glm::normalize(offset);
    // Speed 2 over a 0.016 s frame at time scale 1 moves 2 * 100 * 0.016 = 3.2 units. The step
    // isn't shortened near the target, so callers judge arrival by a radius such as WaypointReach.
    position += direction * stats->speed * UNITS_PER_SPEED * frameDelta * appState.timeScale;
    return direction;
}

void ScriptComponent::ApplyPlayerTriggerRule(Entity other) {
    if (IsPlayer(other)) PlayerStatus::Instance().teleportDelay = TRIGGER_TELEPORT_DELAY;
}

bool ScriptComponent::IsPlayer(Entity other) {
    EcsWorld& world = World();
    // The alive check guards the hierarchy lookup.
    return world.IsAlive(other) && world.GetHierarchyInfo(other).name == PLAYER_NAME;
}

bool ScriptComponent::GameIsPlaying() { return World().Systems().IsPlaying(); }

}  // namespace Vantor
