/*
 * Ages particles by scaled game time, so at a timeScale of 0.5 a lifetime of 2 seconds lasts 4.
 */
#include "ParticleSystem.h"

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/ParticleComponent.h"

namespace Vantor {

void ParticleSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParticleSystem>(MakeSignature<ParticleComponent>());
}

void ParticleSystem::Update() {
    EcsWorld& world = World();
    const float age = appState.timeScale * FIXED_DT;
    for (Entity entity : entities) {
        auto& particle = world.GetComponent<ParticleComponent>(entity);
        particle.lifetime -= age;
        // Queued instead of deleted on the spot, since a deletion here could change the set being
        // walked.
        if (particle.lifetime <= 0.f) world.QueueEntityDeletion(entity);
    }
}

void ParticleSystem::Shutdown() {}

void ParticleSystem::Receive(Event&) {}

}  // namespace Vantor
