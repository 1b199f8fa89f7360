// Entity and component storage at 10k and 60k entities.
#include <benchmark/benchmark.h>

#include "engine/core/TransformComponent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidbodyComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// The benchmarks below cast loop indices to Entity, so they rely on a fresh world handing out the
// ids 0, 1, 2 and so on.
EcsWorld& FreshWorld() {
    Testing::SetUpTestWorld();
    return World();
}

void BM_CreateDestroy(benchmark::State& state) {
    EcsWorld& world = FreshWorld();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) world.CreateEntity();
        // Destroying and the id reset both lie in the timed part, so one item is an entity created
        // and destroyed again, and every round starts from an empty world.
        world.DestroyAllEntities();
        world.ResetEntityIds();
    }
    // Counting items makes runs of different sizes comparable: 3 iterations at 10000 entities
    // count as 30000 items.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_AddComponent(benchmark::State& state) {
    EcsWorld& world = FreshWorld();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateEntity();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) world.AddComponent(static_cast<Entity>(i), TransformComponent{});
        // The components must come off again before the next round can add them, but only the
        // adding is to be measured, so the clock stands still meanwhile.
        state.PauseTiming();
        for (int i = 0; i < count; ++i) world.RemoveComponent<TransformComponent>(static_cast<Entity>(i));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RemoveComponent(benchmark::State& state) {
    EcsWorld& world = FreshWorld();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateEntity();
    for (auto _ : state) {
        // The mirror image of BM_AddComponent: refilling is left out of the time and removal is
        // measured.
        state.PauseTiming();
        for (int i = 0; i < count; ++i) world.AddComponent(static_cast<Entity>(i), TransformComponent{});
        state.ResumeTiming();
        // Front to back: every removal moves the last component into the hole.
        for (int i = 0; i < count; ++i) world.RemoveComponent<TransformComponent>(static_cast<Entity>(i));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_GetComponent(benchmark::State& state) {
    EcsWorld& world = FreshWorld();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.AddComponent(world.CreateEntity(), TransformComponent{});
    for (auto _ : state) {
        // Handing the address to DoNotOptimize keeps the compiler from dropping the lookup. The
        // component's data is not read, so this measures finding it, not using it.
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(&world.GetComponent<TransformComponent>(static_cast<Entity>(i)));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_IterateSystemEntities(benchmark::State& state) {
    EcsWorld& world = FreshWorld();
    const int count = static_cast<int>(state.range(0));
    // The item count at the end takes it that all these entities are in the physics system's set,
    // which is why each gets both a transform and a rigidbody.
    for (int i = 0; i < count; ++i) {
        const Entity e = world.CreateEntity();
        world.AddComponent(e, TransformComponent{});
        world.AddComponent(e, RigidbodyComponent{});
    }
    auto physics = world.GetSystem<PhysicsSystem>();
    for (auto _ : state) {
        std::size_t touched = 0;
        // Summing the active flag forces a real read of each transform, so unlike BM_GetComponent
        // this includes the memory access; the sum is then kept alive by DoNotOptimize.
        for (Entity e : physics->entities) touched += world.GetComponent<TransformComponent>(e).active;
        benchmark::DoNotOptimize(touched);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

// Each benchmark runs once per Arg, which reaches it as range(0), so comparing the per-item rates
// at 10000 and 60000 shows how the cost grows with the size of the world.
BENCHMARK(BM_CreateDestroy)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddComponent)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveComponent)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetComponent)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IterateSystemEntities)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);
