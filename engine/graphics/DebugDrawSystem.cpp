/*
 * Registers for entities that have a collider, a rigidbody and a transform, and starts listening
 * to events. Update, Shutdown and Receive have empty bodies, so nothing is drawn here.
 */
#include "DebugDrawSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void DebugDrawSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<DebugDrawSystem>(MakeSignature<ColliderComponent, RigidbodyComponent, TransformComponent>());
}

void DebugDrawSystem::Update() {}

void DebugDrawSystem::Shutdown() {}

void DebugDrawSystem::Receive(Event&) {}

}  // namespace Vantor
