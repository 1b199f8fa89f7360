/*
 * Shifts the entities of its signature by the camera's movement since the last update; the depth
 * is remembered but takes no part.
 */
#include "UISystem.h"

#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/UIComponent.h"

namespace Vantor {

void UISystem::Init() {
    World().SetSystemSignature<UISystem>(MakeSignature<UIComponent>());
}

void UISystem::Update() {
    EcsWorld& world = World();
    const CameraState& camera = CameraState::Instance();
    const glm::vec3 current{camera.position, static_cast<float>(camera.depth)};
    // A camera that went from (100, 50) to (108, 47) gives (8, -3).
    const glm::vec2 delta{current.x - lastCameraPosition.x, current.y - lastCameraPosition.y};
    for (Entity entity : entities)
        if (world.HasComponent<TransformComponent>(entity)) world.GetComponent<TransformComponent>(entity).position += delta;
    // Without this the next update would add the same movement again.
    lastCameraPosition = current;
}

}  // namespace Vantor
