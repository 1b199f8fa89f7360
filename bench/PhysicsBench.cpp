// The collision step (broad phase against the all-pairs reference) and the physics step, on
// a floor with half the boxes resting on it and half falling onto them.
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidbodyComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

using PairSearch = BoxCollisionSystem::PairSearch;

// Steps run before timing starts, so the falling half is in the air and the resting half
// already has its contacts.
constexpr int WARM_UP_STEPS = 20;
// The scene is rebuilt after this many timed steps, so the falling boxes never all land.
constexpr int STEPS_PER_SCENE = 60;

Entity AddBox(glm::vec2 position, glm::vec2 scale, bool isStatic) {
    EcsWorld& world = World();
    const Entity e = world.CreateEntity();
    TransformComponent transform;
    transform.position = position;
    transform.scale = scale;
    world.AddComponent(e, transform);
    RigidbodyComponent body;
    body.isStatic = isStatic;
    body.invMass = isStatic ? 0.f : 1.f;
    world.AddComponent(e, body);
    world.AddComponent(e, BoxCollider2DComponent{});
    world.AddComponent(e, ColliderComponent(std::make_shared<BoxShape>()));
    return e;
}

// A floor, `boxes` / 2 boxes standing on it side by side and as many falling from above.
void BuildScene(int boxes) {
    Testing::SetUpTestWorld();
    // Events go nowhere: the figures are the step's own cost, not its listeners'.
    EventDispatcher::Instance().ClearListeners();
    CollisionManager::Instance().Clear();
    ForceManager::Instance().Clear();
    ControlledCharacter::Instance().entity = NO_ENTITY;

    const int half = boxes / 2;
    const float spacing = 14.f;
    const float width = half * spacing + 100.f;
    AddBox({width / 2, -10.f}, {width, 20.f}, true);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-2.f, 2.f), height(60.f, 800.f);
    for (int i = 0; i < half; ++i) AddBox({50.f + i * spacing, 5.f}, {10.f, 10.f}, false);
    for (int i = 0; i < boxes - half; ++i)
        AddBox({50.f + i * spacing + jitter(rng), height(rng)}, {10.f, 10.f}, false);

    auto physics = World().GetSystem<PhysicsSystem>();
    auto collision = World().GetSystem<BoxCollisionSystem>();
    collision->pairSearch = PairSearch::BroadPhase;
    for (int step = 0; step < WARM_UP_STEPS; ++step) {
        physics->Update();
        collision->Update();
    }
}

void BM_CollisionStep(benchmark::State& state, PairSearch search) {
    const int boxes = static_cast<int>(state.range(0));
    BuildScene(boxes);
    auto physics = World().GetSystem<PhysicsSystem>();
    auto collision = World().GetSystem<BoxCollisionSystem>();
    collision->pairSearch = search;
    int steps = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++steps % STEPS_PER_SCENE == 0) {
            BuildScene(boxes);
            collision->pairSearch = search;
        }
        physics->Update();
        state.ResumeTiming();
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        collision->Update();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    state.counters["contacts"] = static_cast<double>(CollisionManager::Instance().contactPairs.size());
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * boxes);
}

void BM_PhysicsStep(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    BuildScene(boxes);
    auto physics = World().GetSystem<PhysicsSystem>();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        physics->Update();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * boxes);
}

BENCHMARK_CAPTURE(BM_CollisionStep, BroadPhase, PairSearch::BroadPhase)
    ->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CollisionStep, AllPairs, PairSearch::AllPairs)
    ->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
