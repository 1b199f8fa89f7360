// The editor's own draw time per frame with 1,000 entities in the hierarchy (a tenth of
// them with three children each, one selected so the inspector shows its sections), in a
// 1280 x 720 window. Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24".
//
// Reported as medians over the measured frames: the editor update's CPU time (Dear ImGui's
// frame, every window, and handing the draw data to OpenGL) and the same with OpenGL's work
// waited for; the heap allocations per frame, and how much the resident set grew over the
// measured frames (the editor must not grow per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "editor/EditorSystem.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "platform/Window.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int PARENT_EVERY = 10;
constexpr int CHILDREN_EACH = 3;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

Window* OpenWindow() {
    static std::unique_ptr<Window> window = [] {
        // The project browser scans Resources/ from the repository root.
        if (chdir(VANTOR_SOURCE_DIR) != 0) std::perror(VANTOR_SOURCE_DIR);
        AppConfig config;
        config.title = "editor bench";
        config.width = WIDTH;
        config.height = HEIGHT;
        auto made = Window::Create(config);
        if (made) EditorSystem::SetHostWindow(made->Handle(), made->GlContext());
        return made;
    }();
    return window.get();
}

void Link(Entity parent, Entity child) {
    EcsWorld& world = World();
    world.GetHierarchyInfo(child).parent = parent;
    world.GetHierarchyInfo(parent).children.push_back(child);
}

void BuildScene(int count) {
    Testing::SetUpTestWorld();
    EcsWorld& world = World();
    world.Systems().editorEnabled = true;
    Entity parent = NO_ENTITY;
    int childrenLeft = 0;
    for (int i = 0; i < count; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = {static_cast<float>(i), 0.f};
        world.AddComponent(entity, transform);
        if (i % 2 == 0) world.AddComponent(entity, RigidbodyComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = "Entity " + std::to_string(i);
        info.tag = i % 3 == 0 ? "Ground" : "Prop";
        info.entity = entity;
        if (childrenLeft > 0) {
            Link(parent, entity);
            --childrenLeft;
        } else if (i % PARENT_EVERY == 0) {
            parent = entity;
            childrenLeft = CHILDREN_EACH;
        }
    }
    world.GetHierarchyInfo(0).selected = true;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_EditorFrame(benchmark::State& state) {
    if (!OpenWindow()) {
        state.SkipWithError("no OpenGL window: run under xvfb-run");
        return;
    }
    glViewport(0, 0, WIDTH, HEIGHT);
    frameDelta = FIXED_DT;
    BuildScene(static_cast<int>(state.range(0)));
    auto editor = World().GetSystem<EditorSystem>();
    // Warm up: first-use layout, font atlas, the first folder scan.
    for (int frame = 0; frame < 30; ++frame) editor->Update();
    glFinish();

    std::vector<double> cpu, waited;
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    const long residentBefore = ResidentKiB();
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = allocationCount.load();
        const auto start = std::chrono::steady_clock::now();
        editor->Update();
        const auto drawn = std::chrono::steady_clock::now();
        glFinish();
        const auto finished = std::chrono::steady_clock::now();
        allocations += allocationCount.load() - allocationsBefore;
        ++frames;
        cpu.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        waited.push_back(std::chrono::duration<double, std::milli>(finished - start).count());
    }
    state.counters["editor_ms"] = Median(cpu);
    state.counters["editor_with_gl_ms"] = Median(waited);
    state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["rss_growth_KiB"] = static_cast<double>(ResidentKiB() - residentBefore);
}
BENCHMARK(BM_EditorFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
