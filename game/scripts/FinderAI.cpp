/*
 * Detection and chase work together through the target list: detection refills it with the
 * player's position when that is in range, and the chase steps towards its first entry and turns
 * the entity to face its way. With an empty list the chase does nothing. Idle updates stop the
 * animation that the chase starts.
 */
#include "FinderAI.h"

#include <glm/geometric.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

namespace {
void SetAnimating(Entity entity, bool on) {
    EcsWorld& world = World();
    if (!world.HasComponent<AnimationComponent>(entity)) return;
    auto& animation = world.GetComponent<AnimationComponent>(entity);
    animation.looping = on;
    animation.isAnimating = on;
}

// Zero is opposite to neither sign, so an entity moving straight up or down keeps its horizontal
// facing.
bool OppositeSigns(float a, float b) { return (a > 0.f && b < 0.f) || (a < 0.f && b > 0.f); }
}  // namespace

void FinderAI::AIDetect() {
    EcsWorld& world = World();
    // Only the first player in creation order is a candidate, even when another is nearer.
    Entity player = NO_ENTITY;
    for (Entity candidate : world.GetActiveEntities()) {
        if (candidate != entity && world.HasComponent<PlayerControllerComponent>(candidate)) {
            player = candidate;
            break;
        }
    }
    if (player == NO_ENTITY) return;
    if (!world.HasComponent<TransformComponent>(player) || !world.HasComponent<TransformComponent>(entity)) return;
    targets.clear();
    const glm::vec2 playerPosition = world.GetComponent<TransformComponent>(player).position;
    const glm::vec2 offset = playerPosition - world.GetComponent<TransformComponent>(entity).position;
    // Comparing squares avoids a square root: an offset of (3, 4) gives 25, in range only if
    // CHASE_RANGE is above 5.
    if (glm::dot(offset, offset) < CHASE_RANGE * CHASE_RANGE) targets.push_back(playerPosition);
}

void FinderAI::AIChaseUpdate() {
    EcsWorld& world = World();
    if (targets.empty() || !stats) return;
    if (!world.HasComponent<TransformComponent>(entity) || !world.HasComponent<RigidbodyComponent>(entity)) return;
    SetAnimating(entity, true);
    TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
    const glm::vec2 direction = StepToward(transform.position, targets.front());
    // Negating keeps the size: a scale of 2 with a direction of -0.5 becomes -2. Once the signs
    // agree nothing flips, so the facing holds steady.
    if (OppositeSigns(direction.x, transform.scale.x)) transform.scale.x = -transform.scale.x;
    // A static body is mirrored only sideways, never upside down.
    if (OppositeSigns(direction.y, transform.scale.y) && !world.GetComponent<RigidbodyComponent>(entity).isStatic)
        transform.scale.y = -transform.scale.y;
}

void FinderAI::AIIdleUpdate() { SetAnimating(entity, false); }

}  // namespace Vantor
