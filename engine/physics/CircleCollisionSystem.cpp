#include "CircleCollisionSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

void CircleCollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CircleCollisionSystem>(MakeSignature<RigidbodyComponent, TransformComponent, CircleCollider2DComponent>());
}

// The frame loop never steps this system: circle colliders take part in no detection or response.
// It holds its entities so the shapes stay known to other parts.
void CircleCollisionSystem::Update() {}

void CircleCollisionSystem::Shutdown() {}

// It reacts to no event.
void CircleCollisionSystem::Receive(Event&) {}

}  // namespace Vantor
