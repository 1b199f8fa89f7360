#include "CollisionSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

void CollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CollisionSystem>(MakeSignature<RigidbodyComponent, TransformComponent, ColliderComponent>());
}

// The frame loop never steps this system: mixed shapes take part in no detection or response.
// It holds its entities so the shapes stay known to other parts.
void CollisionSystem::Update() {}

void CollisionSystem::Shutdown() {}

// It reacts to no event.
void CollisionSystem::Receive(Event&) {}

}  // namespace Vantor
