/*
 * Turns armed emitters into particle entities. For an emitter that fires, one template is built
 * from the prefab and given the emitter's texture; each particle is then a copy of it with its own
 * push and lifetime, and the template is queued for deletion at the end. The burst path scatters
 * particles around the emitter, while the reversed path starts them away from it. All draws come
 * from one shared random source, so their order and number decide the pattern a seed gives.
 */
#include "ParticleEmitterSystem.h"

#include <cmath>
#include <iostream>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double DEGREES_TO_RADIANS = PI / 180.0;
// Largest strength a draw can give an axis before velocityFactor and the direction scale it.
constexpr float PUSH_STRENGTH = 1000.f;
constexpr bool BURST_SAVED = false;
constexpr bool REVERSED_SAVED = true;

}  // namespace

// The negated test also turns NaN into 0, and the cap comes before the cast so that a huge
// magnitude cannot overflow the integer. A magnitude of 2.5 at timeScale 0.5 wants 1.25 and gives
// 2.
std::int64_t ParticleCount(float magnitude, float timeScale) {
    const double wanted = static_cast<double>(magnitude) * timeScale;
    if (!(wanted > 0.0)) return 0;
    return static_cast<std::int64_t>(std::ceil(std::min(wanted, static_cast<double>(MAX_ENTITIES))));
}

void ParticleEmitterSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParticleEmitterSystem>(MakeSignature<ParticleEmitterComponent, TransformComponent>());
}

void ParticleEmitterSystem::Update() {
    EcsWorld& world = World();
    // The emitters are listed first: a prefab that carries an emitter itself would add to
    // the set while it is walked.
    firing.assign(entities.begin(), entities.end());
    for (Entity entity : firing) {
        // The list is a snapshot, and an earlier spawn in this loop may have changed the entity
        // since.
        if (!world.HasComponent<ParticleEmitterComponent>(entity)) continue;
        auto& emitter = world.GetComponent<ParticleEmitterComponent>(entity);
        if (!emitter.emitterActive) continue;
        // Copied first: spawning adds transforms, which may move the stored ones.
        const ParticleEmitterComponent settings = emitter;
        const glm::vec2 position = world.GetComponent<TransformComponent>(entity).position;
        if (settings.reversed) ReversedSpawn(settings, position);
        else BurstSpawn(settings, position);
        // Looked up again instead of using the reference from above, which a spawn that adds
        // emitters may have left pointing at moved storage.
        if (!settings.continuous) world.GetComponent<ParticleEmitterComponent>(entity).emitterActive = false;
    }
}

void ParticleEmitterSystem::Shutdown() {}

void ParticleEmitterSystem::Receive(Event&) {}

// Fails when no prefab function is set as well as when it returns no entity; the flag keeps the
// message from repeating on later steps.
bool ParticleEmitterSystem::MakeTemplate(const ParticleEmitterComponent& emitter, bool addSave) {
    templateEntity = instantiatePrefab ? instantiatePrefab(PARTICLE_PREFAB, addSave) : NO_ENTITY;
    if (templateEntity == NO_ENTITY) {
        if (!reportedMissingPrefab)
            std::cerr << "Particles: the prefab \"" << PARTICLE_PREFAB << "\" could not be made; emitters spawn nothing\n";
        reportedMissingPrefab = true;
        return false;
    }
    EcsWorld& world = World();
    if (world.HasComponent<SpriteComponent>(templateEntity)) {
        auto& sprite = world.GetComponent<SpriteComponent>(templateEntity);
        // Set before the first clone is taken, so the copies carry the texture and it is looked up
        // once per spawn.
        sprite.texturePath = emitter.texturePath;
        sprite.texture = TextureManager::Instance().GetTexture(emitter.texturePath);
    }
    return true;
}

// Passes on NO_ENTITY when no entity can be created; both spawn loops stop on it.
Entity ParticleEmitterSystem::CloneTemplate() {
    EcsWorld& world = World();
    const Entity particle = world.CreateEntity();
    if (particle != NO_ENTITY) world.CopyComponents(templateEntity, particle);
    return particle;
}

// An angle of 90 with an arc of 60 gives 60 to 120 degrees, returned in radians. With an arc of 0,
// Uniform divides by an infinite value and yields 0, so the centre angle comes back.
double ParticleEmitterSystem::DrawAngle(const ParticleEmitterComponent& emitter) {
    const double low = (emitter.angle - emitter.arc * 0.5) * DEGREES_TO_RADIANS;
    const double high = (emitter.angle + emitter.arc * 0.5) * DEGREES_TO_RADIANS;
    return Uniform(high - low) + low;
}

// Two draws, x strength first, each axis with its own strength.
glm::vec2 ParticleEmitterSystem::DrawPush(const ParticleEmitterComponent& emitter, double angle) {
    const float x = Uniform(1.f) * PUSH_STRENGTH * emitter.velocityFactor.x * static_cast<float>(std::cos(angle));
    const float y = Uniform(1.f) * PUSH_STRENGTH * emitter.velocityFactor.y * static_cast<float>(std::sin(angle));
    return {x, y};
}

// Replaces the position, scale and z cloned from the prefab; a particle without a transform is
// left alone.
void ParticleEmitterSystem::SetTransform(Entity particle, const ParticleEmitterComponent& emitter, glm::vec2 position) {
    EcsWorld& world = World();
    if (!world.HasComponent<TransformComponent>(particle)) return;
    auto& transform = world.GetComponent<TransformComponent>(particle);
    transform.position = position;
    transform.scale = emitter.particleScale;
    transform.z = emitter.particleZ;
}

// Seven draws per particle: offset y, offset x, angle, push x, push y, lifetime, fading.
void ParticleEmitterSystem::BurstSpawn(const ParticleEmitterComponent& emitter, glm::vec2 emitterPosition) {
    if (!MakeTemplate(emitter, BURST_SAVED)) return;
    EcsWorld& world = World();
    const std::int64_t count = ParticleCount(emitter.magnitude, appState.timeScale);
    for (std::int64_t i = 0; i < count; ++i) {
        const Entity particle = CloneTemplate();
        // The particles made so far stay, and the template is still cleaned up after the loop.
        if (particle == NO_ENTITY) break;
        const float offsetY = Uniform(emitter.spread.y);
        const float offsetX = Uniform(emitter.spread.x);
        SetTransform(particle, emitter, emitterPosition + emitter.positionOffset + glm::vec2{offsetX, offsetY});
        // The angle is an argument, so it is drawn before both push strengths.
        const glm::vec2 force = DrawPush(emitter, DrawAngle(emitter));
        if (push) push(particle, force);
        ParticleComponent life;
        life.lifetime = Uniform(emitter.maxLifetime);
        // Draw() stands on the left so that && cannot skip it: the draw is spent even when
        // fadingParticles is off, which keeps the sequence the same for later particles.
        life.fading = Draw() != 0 && emitter.fadingParticles;
        world.AddComponent(particle, life);
    }
    world.QueueEntityDeletion(templateEntity);
    templateEntity = NO_ENTITY;
}

// Four draws per particle: angle, push x, push y, lifetime. The particle starts where its
// push would carry it over its lifetime.
void ParticleEmitterSystem::ReversedSpawn(const ParticleEmitterComponent& emitter, glm::vec2 emitterPosition) {
    if (!MakeTemplate(emitter, REVERSED_SAVED)) return;
    EcsWorld& world = World();
    const std::int64_t count = ParticleCount(emitter.magnitude, appState.timeScale);
    for (std::int64_t i = 0; i < count; ++i) {
        const Entity particle = CloneTemplate();
        if (particle == NO_ENTITY) break;
        const glm::vec2 force = DrawPush(emitter, DrawAngle(emitter));
        if (push) push(particle, force);
        ParticleComponent life;
        life.lifetime = Uniform(emitter.maxLifetime);
        world.AddComponent(particle, life);
        // Must follow the lifetime draw. A lifetime of 2 and a force of (100, 0) start the
        // particle 200 to the right of the emitter; positionOffset and spread play no part here.
        SetTransform(particle, emitter, emitterPosition + life.lifetime * force);
    }
    world.QueueEntityDeletion(templateEntity);
    templateEntity = NO_ENTITY;
}

}  // namespace Vantor
