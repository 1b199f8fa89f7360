// Frame time of the graphics system with many visible sprites in a 1280 x 720 window.
// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24".
//
// Reported per sprite count, as medians over all measured frames: the main thread's CPU time
// for the whole frame and for the object pass, and the frame's wall time. OpenGL work is
// waited for between frames, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <GL/glew.h>
#include <unistd.h>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Window.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const IMAGES[] = {"Resources/Assets/Crate.png", "Resources/Assets/Bricks.png",
                              "Resources/Assets/Character.png", "Resources/Assets/GemSheet.png"};

Window* OpenWindow() {
    static std::unique_ptr<Window> window = [] {
        // Shaders and images are read relative to the repository root.
        if (chdir(VANTOR_SOURCE_DIR) != 0) std::perror(VANTOR_SOURCE_DIR);
        AppConfig config;
        config.title = "render bench";
        config.width = WIDTH;
        config.height = HEIGHT;
        return Window::Create(config);
    }();
    return window.get();
}

// `count` sprites spread over the view, of mixed sizes and depths. Their textures are
// picked at random, or, with `texturePerLayer`, by depth, as layers of a level often share
// their art (neighbours in the draw order then share a texture).
void BuildScene(int count, bool texturePerLayer) {
    Testing::SetUpTestWorld();
    appState.aspectRatio = static_cast<float>(HEIGHT) / WIDTH;
    UpdateProjection(appState, 1.f);
    CameraState::Instance() = CameraState{};
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(-950.f, 950.f), y(-520.f, 520.f), size(20.f, 80.f);
    std::uniform_int_distribution<int> z(-10, 10), image(0, 3);
    EcsWorld& world = World();
    for (int i = 0; i < count; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = {x(random), y(random)};
        transform.scale = glm::vec2(size(random));
        transform.z = z(random);
        world.AddComponent(entity, transform);
        SpriteComponent sprite;
        sprite.texturePath = IMAGES[texturePerLayer ? (transform.z + 10) % 4 : image(random)];
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
        world.AddComponent(entity, sprite);
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void RunFrames(benchmark::State& state, bool texturePerLayer) {
    if (!OpenWindow()) {
        state.SkipWithError("no OpenGL window: run under xvfb-run");
        return;
    }
    glViewport(0, 0, WIDTH, HEIGHT);
    const int count = static_cast<int>(state.range(0));
    BuildScene(count, texturePerLayer);
    auto graphics = World().GetSystem<GraphicsSystem>();
    for (int warmUp = 0; warmUp < 3; ++warmUp) graphics->Update();
    glFinish();

    std::vector<double> frames, objectPasses, framesWall;
    for (auto _ : state) {
        graphics->Update();
        state.PauseTiming();
        glFinish();
        const GraphicsSystem::FrameTimes& times = graphics->lastFrameTimes;
        frames.push_back(times.frameCpu);
        objectPasses.push_back(times.objectPassCpu);
        framesWall.push_back(times.frameWall);
        state.ResumeTiming();
    }
    state.counters["frame_cpu_ms"] = Median(frames) * 1e3;
    state.counters["object_pass_cpu_ms"] = Median(objectPasses) * 1e3;
    // Includes waiting for llvmpipe, which rasterises on the other cores.
    state.counters["frame_wall_ms"] = Median(framesWall) * 1e3;
    state.counters["drawn"] = static_cast<double>(graphics->DrawOrder().size());
}

void BM_GraphicsFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_GraphicsFrameLayeredTextures(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_GraphicsFrame)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GraphicsFrameLayeredTextures)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
