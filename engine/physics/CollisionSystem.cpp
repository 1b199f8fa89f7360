#include "CollisionSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/TransformComponent.h"
#include "engine/physics/ColliderComponent.h"

namespace Vantor {

void CollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CollisionSystem>(MakeSignature<RigidbodyComponent, TransformComponent, ColliderComponent>());
}

void CollisionSystem::Update() {}

void CollisionSystem::Shutdown() {}

void CollisionSystem::Receive(Event&) {}

}  // namespace Vantor
