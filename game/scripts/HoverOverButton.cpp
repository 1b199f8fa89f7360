/*
 * Sets the entity's scale from a stored base, depending on whether the cursor lies in its bounds.
 * The constructor calls AIInit to record that base, and AIIdleUpdate computes from it rather than
 * from the current scale, so the growth cannot pile up from frame to frame.
 */
#include "HoverOverButton.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

HoverOverButton::HoverOverButton(Entity owner, const LogicComponent& logicComponent,
                                 const StatsComponent& statsComponent)
    : ScriptComponent(owner, logicComponent, statsComponent) {
    AIInit();
}

void HoverOverButton::AIInit() {
    EcsWorld& world = World();
    if (world.HasComponent<TransformComponent>(entity)) baseScale = world.GetComponent<TransformComponent>(entity).scale;
}

// The box is the one of the current scale, so a grown button keeps the cursor a little longer.
void HoverOverButton::AIIdleUpdate() {
    EcsWorld& world = World();
    if (!world.HasComponent<TransformComponent>(entity)) return;
    TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
    // Must come before the test, which would otherwise use a box from before the last move or
    // scale change.
    UpdateTransformBounds(transform);
    const glm::vec2 cursor = ViewArea::Instance().cursorWorld;
    const AABB& box = transform.bounds;
    const bool over = cursor.x >= box.min.x && cursor.x <= box.max.x && cursor.y >= box.min.y && cursor.y <= box.max.y;
    transform.scale = over ? baseScale * HOVER_SCALE : baseScale;
}

}  // namespace Vantor
