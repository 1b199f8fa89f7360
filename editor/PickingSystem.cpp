#include "PickingSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"

namespace Vantor {

void PickingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<PickingSystem>(MakeSignature<TransformComponent>());
}

void PickingSystem::Update() {}

void PickingSystem::Shutdown() {}

void PickingSystem::Receive(Event&) {}

}  // namespace Vantor
