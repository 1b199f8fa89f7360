#include "ParticleEmitterSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"

namespace Vantor {

void ParticleEmitterSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParticleEmitterSystem>(MakeSignature<ParticleEmitterComponent, TransformComponent>());
}

void ParticleEmitterSystem::Update() {}

void ParticleEmitterSystem::Shutdown() {}

void ParticleEmitterSystem::Receive(Event&) {}

}  // namespace Vantor
