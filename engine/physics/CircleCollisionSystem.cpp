#include "CircleCollisionSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/TransformComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"

namespace Vantor {

void CircleCollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CircleCollisionSystem>(MakeSignature<RigidbodyComponent, TransformComponent, CircleCollider2DComponent>());
}

void CircleCollisionSystem::Update() {}

void CircleCollisionSystem::Shutdown() {}

void CircleCollisionSystem::Receive(Event&) {}

}  // namespace Vantor
