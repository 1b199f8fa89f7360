#include "CameraSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/CameraComponent.h"

namespace Vantor {

void CameraSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CameraSystem>(MakeSignature<CameraComponent, TransformComponent>());
}

void CameraSystem::Update() {}

void CameraSystem::Shutdown() {}

void CameraSystem::Receive(Event&) {}

}  // namespace Vantor
