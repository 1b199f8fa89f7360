#include "MaskingSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/MaskingComponent.h"

namespace Vantor {

void MaskingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<MaskingSystem>(MakeSignature<SpriteComponent, MaskingComponent>());
}

void MaskingSystem::Update() {}

void MaskingSystem::Shutdown() {}

void MaskingSystem::Receive(Event&) {}

}  // namespace Vantor
