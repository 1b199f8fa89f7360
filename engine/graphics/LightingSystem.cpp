#include "LightingSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/LightComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void LightingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<LightingSystem>(MakeSignature<LightComponent, TransformComponent>());
}

void LightingSystem::Update() {}

void LightingSystem::Shutdown() {}

void LightingSystem::Receive(Event&) {}

}  // namespace Vantor
