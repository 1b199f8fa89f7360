// Spawning and ageing particles with about 5,000 alive: a continuous emitter bursts every
// step while the oldest particles run out and are deleted.
#include <benchmark/benchmark.h>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// 50 a step living 1.67 s on average: 50 x 100 steps = 5,000 alive.
constexpr float PER_STEP = 50.f;
// The 1.67 s average above is half of this, so 3.33 s comes to about 200 steps at the same 100
// steps per 1.67 s.
constexpr float MAX_LIFETIME = 3.33f;
// Twice the longest lifetime in steps (2 x 200), so deaths have caught up with births and the
// count is level before timing starts.
constexpr int WARM_UP_STEPS = 400;

void BM_ParticleStep(benchmark::State& state) {
    Testing::SetUpTestWorld();
    SceneManager::Instance().objectFactory.LoadArchetypes();
    EcsWorld& world = World();
    auto emitters = world.GetSystem<ParticleEmitterSystem>();
    auto particles = world.GetSystem<ParticleSystem>();
    const Entity entity = world.CreateEntity();
    world.AddComponent(entity, TransformComponent{});
    ParticleEmitterComponent emitter;
    emitter.continuous = true;
    emitter.magnitude = PER_STEP;
    emitter.maxLifetime = MAX_LIFETIME;
    emitter.arc = 360.f;
    emitter.velocityFactor = {1.f, 1.f};
    emitter.spread = {100.f, 100.f};
    emitter.particleScale = {4.f, 4.f};
    emitter.texturePath = "Resources/Assets/DefaultSprite.png";
    world.AddComponent(entity, emitter);
    // Ageing runs before emission, so a new burst is first aged in the following step. Deletions
    // come last, so particles that ran out are gone before the count is read.
    auto step = [&] {
        particles->Update();
        emitters->Update();
        world.ProcessEntityDeletions();
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) step();
    double alive = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        step();
        alive += static_cast<double>(particles->entities.size());
        ++steps;
    }
    // Mean count after each timed step, a check on the 5,000 aimed for. The lower bound of 1
    // avoids dividing by zero when no step was timed.
    state.counters["alive"] = alive / static_cast<double>(std::max<std::int64_t>(steps, 1));
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
