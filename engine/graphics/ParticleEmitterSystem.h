#pragma once
// Spawns particles: each armed emitter clones the "Particle" prefab into bursts of entities
// with random positions, pushes and lifetimes, on every running fixed step.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Types.h"

namespace Vantor {

class ParticleEmitterComponent;

class ParticleEmitterSystem : public ListeningSystem {
public:
    // Draws are whole numbers from 0 to RANDOM_MAX.
    static constexpr int RANDOM_MAX = Random::RANDOM_MAX;
    inline static const std::string PARTICLE_PREFAB = "Particle";

    ParticleEmitterSystem() : ListeningSystem(PARTICLE_EMITTER_SYSTEM) {}

    void Init() override;
    // Fires every armed emitter in ascending entity order; a non-continuous one disarms.
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Spawns draw from the game's one random source (Random): seeding it gives the same
    // pattern every time.
    void Seed(std::uint32_t seed) { Random::Instance().Seed(seed); }
    // The next draw, 0 to RANDOM_MAX.
    int Draw() { return Random::Instance().Draw(); }

    // Set by the app: builds a prefab outside the hierarchy (NO_ENTITY when it is missing),
    // and adds a push to an entity's rigid-body force.
    std::function<Entity(const std::string& prefab, bool addSave)> instantiatePrefab;
    std::function<void(Entity, glm::vec2)> push;

    // The prefab entity of the spawn under way; NO_ENTITY between spawns.
    Entity templateEntity = NO_ENTITY;

private:
    // A draw scaled to 0..range.
    float Uniform(float range) { return static_cast<float>(Draw()) / (static_cast<float>(RANDOM_MAX) / range); }
    double Uniform(double range) { return Draw() / (RANDOM_MAX / range); }
    // The common start: the template with the emitter's texture; false when there is none.
    bool MakeTemplate(const ParticleEmitterComponent& emitter, bool addSave);
    // A new entity with every component and the signature of the template.
    Entity CloneTemplate();
    void BurstSpawn(const ParticleEmitterComponent& emitter, glm::vec2 emitterPosition);
    void ReversedSpawn(const ParticleEmitterComponent& emitter, glm::vec2 emitterPosition);
    double DrawAngle(const ParticleEmitterComponent& emitter);
    glm::vec2 DrawPush(const ParticleEmitterComponent& emitter, double angle);
    void SetTransform(Entity particle, const ParticleEmitterComponent& emitter, glm::vec2 position);

    std::vector<Entity> firing;
    bool reportedMissingPrefab = false;
};

// How many particles a step spawns: `magnitude` x `timeScale` rounded up, 0 when that is not
// positive, never more than there are entity ids.
std::int64_t ParticleCount(float magnitude, float timeScale);

}  // namespace Vantor
