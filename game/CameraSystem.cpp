#include "CameraSystem.h"

#include "engine/core/EcsWorld.h"
#include "game/CameraComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void CameraSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CameraSystem>(MakeSignature<CameraComponent, TransformComponent>());
}

void CameraSystem::Update() {}

void CameraSystem::Shutdown() {}

void CameraSystem::Receive(Event&) {}

}  // namespace Vantor
