// The editor's history over a scene of 1,000 entities (transform, rigid body and box
// collider each), with 100, 1,000 and 10,000 recorded edits (moves, renames, a rigid body
// added or removed, turns; in turn over the entities):
// - the heap bytes the history holds per recorded edit (glibc's mallinfo2, counted while the
//   history is built, so the scene's own memory is not in it) and the time to record one;
// - the time of one undo and its redo at the top of the history: it must not grow with the
//   history's length and stay far below a 16.7 ms frame;
// - the same for a deleted entity brought back and removed again.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "editor/EditHistory.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int ENTITY_COUNT = 1000;

std::vector<Entity> BuildScene() {
    Testing::SetUpTestWorld();
    EditorHistory().Clear();
    EcsWorld& world = World();
    std::vector<Entity> entities;
    for (int i = 0; i < ENTITY_COUNT; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = {static_cast<float>(i), 0.f};
        transform.scale = {32.f, 32.f};
        world.AddComponent(entity, transform);
        world.AddComponent(entity, BoxCollider2DComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = "Crate " + std::to_string(i);
        info.entity = entity;
        entities.push_back(entity);
    }
    return entities;
}

// Edit number `n` of the mix, as one gesture.
void Edit(Entity entity, int n) {
    EcsWorld& world = World();
    EditHistory& history = EditorHistory();
    history.BeginEdit(entity);
    switch (n % 4) {
    case 0:
        world.GetComponent<TransformComponent>(entity).position.y += 1.f;
        break;
    case 1:
        world.GetHierarchyInfo(entity).name += "+";
        break;
    case 2:
        if (world.HasComponent<RigidbodyComponent>(entity))
            world.RemoveComponent<RigidbodyComponent>(entity);
        else
            world.AddComponent(entity, RigidbodyComponent{});
        break;
    default:
        world.GetComponent<TransformComponent>(entity).rotation += 0.1f;
        break;
    }
    history.EndEdit(entity);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BuildHistory(const std::vector<Entity>& entities, int edits) {
    for (int n = 0; n < edits; ++n) Edit(entities[static_cast<std::size_t>(n) % entities.size()], n);
}

void BM_RecordEdit(benchmark::State& state) {
    const std::vector<Entity> entities = BuildScene();
    const int edits = static_cast<int>(state.range(0));
    const std::size_t heapBefore = HeapInUse();
    BuildHistory(entities, edits);
    const std::size_t heapAfter = HeapInUse();
    state.counters["bytes_per_edit"] =
        static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / static_cast<double>(edits);
    state.counters["steps"] = static_cast<double>(EditorHistory().UndoCount());
    int n = edits;
    for (auto _ : state) {
        Edit(entities[static_cast<std::size_t>(n) % entities.size()], n);
        ++n;
    }
}
BENCHMARK(BM_RecordEdit)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
    const std::vector<Entity> entities = BuildScene();
    BuildHistory(entities, static_cast<int>(state.range(0)));
    EditHistory& history = EditorHistory();
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
    state.counters["steps"] = static_cast<double>(history.UndoCount());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedo)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoDelete(benchmark::State& state) {
    const std::vector<Entity> entities = BuildScene();
    BuildHistory(entities, static_cast<int>(state.range(0)));
    EditHistory& history = EditorHistory();
    const Entity doomed = entities[entities.size() / 2];
    history.RecordDeleting({doomed});
    World().QueueEntityDeletion(doomed);
    World().ProcessEntityDeletions();
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoDelete)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
