#include "FadeSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/FadeComponent.h"

namespace Vantor {

void FadeSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<FadeSystem>(MakeSignature<SpriteComponent, FadeComponent>());
}

void FadeSystem::Update() {}

void FadeSystem::Shutdown() {}

void FadeSystem::Receive(Event&) {}

}  // namespace Vantor
