#include "BoxCollisionSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"

namespace Vantor {

void BoxCollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<BoxCollisionSystem>(MakeSignature<RigidbodyComponent, TransformComponent, BoxCollider2DComponent>());
}

void BoxCollisionSystem::Update() {}

void BoxCollisionSystem::Shutdown() {}

void BoxCollisionSystem::Receive(Event&) {}

}  // namespace Vantor
