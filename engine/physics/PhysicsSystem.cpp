#include "PhysicsSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void PhysicsSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<PhysicsSystem>(MakeSignature<RigidbodyComponent, TransformComponent>());
}

void PhysicsSystem::Update() {}

void PhysicsSystem::Shutdown() {}

void PhysicsSystem::Receive(Event&) {}

}  // namespace Vantor
