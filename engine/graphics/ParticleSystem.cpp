#include "ParticleSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/ParticleComponent.h"

namespace Vantor {

void ParticleSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParticleSystem>(MakeSignature<ParticleComponent>());
}

void ParticleSystem::Update() {}

void ParticleSystem::Shutdown() {}

void ParticleSystem::Receive(Event&) {}

}  // namespace Vantor
