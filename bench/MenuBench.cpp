// The menus' per-step and per-click work on crowded levels: a left click picking among 1,000
// and 10,000 sprites (a tenth of them UI elements, half of those hidden), one UI system step
// moving 100 and 1,000 interface entities, and the hover script's frame over 100 buttons.
// Heap allocations are counted per iteration.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "editor/PickingSystem.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/LogicComponent.h"
#include "game/LogicSystem.h"
#include "game/StatsComponent.h"
#include "game/UISystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int UI_EVERY = 10;  // one entity in ten is a UI element

// `count` 40 x 40 sprites on a 100-column grid in view; every tenth a UI element, every other
// one of those hidden.
void BuildScene(int count) {
    Testing::SetUpTestWorld();
    appState.viewHalfWidth = 2000.f;
    appState.viewHalfHeight = 2000.f;
    CameraState::Instance().position = {1980.f, 1980.f};
    ViewArea::Instance().bounds = ComputeViewRectangle();
    for (int i = 0; i < count; ++i) {
        const Entity entity = World().CreateEntity();
        TransformComponent transform;
        transform.position = {static_cast<float>(i % 100) * 40.f, static_cast<float>(i / 100 % 100) * 40.f};
        transform.scale = {40.f, 40.f};
        transform.z = i % 7;
        World().AddComponent(entity, transform);
        if (i % UI_EVERY == 0) {
            UIComponent element;
            element.uiActive = (i / UI_EVERY) % 2 == 0;
            World().AddComponent(entity, element);
        }
    }
}

void BM_PickUnderCursor(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)));
    const PickingSystem& picking = *World().GetSystem<PickingSystem>();
    const AABB view = ViewArea::Instance().bounds;
    std::uint64_t allocations = 0;
    int i = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load();
        const glm::vec2 cursor{static_cast<float>(i % 97) * 40.f, static_cast<float>(i % 89) * 40.f};
        benchmark::DoNotOptimize(picking.Pick(cursor, view, false));
        allocations += allocationCount.load() - before;
        ++i;
    }
    state.counters["allocs/click"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickUnderCursor)->Arg(1000)->Arg(10000);

void BM_UISystemStep(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)) * UI_EVERY);
    UISystem& ui = *World().GetSystem<UISystem>();
    CameraState& camera = CameraState::Instance();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load();
        camera.position.x += 5.f;
        ui.Update();
        allocations += allocationCount.load() - before;
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UISystemStep)->Arg(100)->Arg(1000);

void BM_HoverButtonsFrame(benchmark::State& state) {
    BuildScene(0);
    for (int i = 0; i < state.range(0); ++i) {
        const Entity button = World().CreateEntity();
        TransformComponent transform;
        transform.position = {static_cast<float>(i) * 50.f, 0.f};
        transform.scale = {40.f, 20.f};
        World().AddComponent(button, transform);
        LogicComponent logic;
        logic.aiType = AIType::UIHoverOverButton;
        logic.states = {AIState::Idle};
        World().AddComponent(button, logic);
        World().AddComponent(button, StatsComponent{});
    }
    LogicSystem& logic = *World().GetSystem<LogicSystem>();
    logic.Update();  // the scripts are made
    std::uint64_t allocations = 0;
    int i = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load();
        ViewArea::Instance().cursorWorld = {static_cast<float>(i % 100) * 50.f, 0.f};
        logic.Update();
        allocations += allocationCount.load() - before;
        ++i;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HoverButtonsFrame)->Arg(100);

}  // namespace
