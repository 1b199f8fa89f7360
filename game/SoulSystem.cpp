#include "SoulSystem.h"

#include "engine/core/EcsWorld.h"
#include "game/SoulComponent.h"

namespace Vantor {

void SoulSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<SoulSystem>(MakeSignature<SoulComponent>());
}

void SoulSystem::Update() {}

void SoulSystem::Shutdown() {}

void SoulSystem::Receive(Event&) {}

}  // namespace Vantor
