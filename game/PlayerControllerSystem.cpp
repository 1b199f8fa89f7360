#include "PlayerControllerSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

void PlayerControllerSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<PlayerControllerSystem>(MakeSignature<PlayerControllerComponent, TransformComponent, RigidbodyComponent>());
}

void PlayerControllerSystem::Update() {}

void PlayerControllerSystem::Shutdown() {}

void PlayerControllerSystem::Receive(Event&) {}

}  // namespace Vantor
