// Whole frames of the graphics system, shown on a 1280 x 720 window, in the same scene the
// SFML peer draws (../shared/peers/sfml_sprites.cpp): N sprites of 64 x 64 generated
// textures, T textures picked at random, 32 to 96 x 32 pixels, rotated at random, random
// opaque colours. Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24".
//
// Usage: FrameBench N FRAMES T
// Prints one line: median wall and CPU milliseconds per frame (event pump, graphics
// update and buffer swap, as the peer times its frame), the median object pass, the number
// of draws the object pass made, and the allocations per frame in steady state: operator
// new inside GraphicsSystem::Update on this thread, and every malloc of the process during
// the frame (the driver and its threads included).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <stb/stb_image_write.h>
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

// Counting allocator hooks. malloc is replaced for the whole process (glibc supports this
// by delegating to its own __libc_* entry points); operator new is counted only while this
// thread runs the graphics update.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
std::atomic<long> mallocCalls{0};
thread_local bool countingNew = false;
long newCalls = 0;
}  // namespace

extern "C" void* malloc(size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void* operator new(size_t size) {
    if (countingNew) ++newCalls;
    if (void* pointer = std::malloc(size == 0 ? 1 : size)) return pointer;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { std::free(pointer); }

using namespace Vantor;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int TEXTURE_SIDE = 64;
constexpr int WARM_UP_FRAMES = 10;
// World units per window pixel: the view is WORLD_VIEW_WIDTH units across WIDTH pixels.
constexpr float UNITS_PER_PIXEL = WORLD_VIEW_WIDTH / WIDTH;

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The peer's gradient images: red along x, green along y, blue by texture index.
std::vector<std::string> WriteTextures(int count) {
    const std::string folder = std::filesystem::temp_directory_path() / ("vantor-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    std::vector<unsigned char> rgba(static_cast<size_t>(TEXTURE_SIDE) * TEXTURE_SIDE * 4);
    for (int t = 0; t < count; ++t) {
        for (int y = 0; y < TEXTURE_SIDE; ++y)
            for (int x = 0; x < TEXTURE_SIDE; ++x) {
                unsigned char* pixel = &rgba[(static_cast<size_t>(y) * TEXTURE_SIDE + static_cast<size_t>(x)) * 4];
                pixel[0] = static_cast<unsigned char>(x * 4);
                pixel[1] = static_cast<unsigned char>(y * 4);
                pixel[2] = static_cast<unsigned char>(40 * t);
                pixel[3] = 255;
            }
        paths.push_back(folder + "/texture" + std::to_string(t) + ".png");
        stbi_write_png(paths.back().c_str(), TEXTURE_SIDE, TEXTURE_SIDE, 4, rgba.data(), TEXTURE_SIDE * 4);
    }
    return paths;
}

void BuildScene(int count, const std::vector<std::string>& images) {
    Testing::SetUpTestWorld();
    appState.aspectRatio = static_cast<float>(HEIGHT) / WIDTH;
    UpdateProjection(appState, 1.f);
    CameraState::Instance() = CameraState{};
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(0.f, WIDTH), y(0.f, HEIGHT), widthScale(0.5f, 1.5f), angle(0.f, 6.2831853f),
        channel(0.f, 1.f);
    std::uniform_int_distribution<size_t> image(0, images.size() - 1);
    EcsWorld& world = World();
    for (int i = 0; i < count; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = {(x(random) - WIDTH / 2.f) * UNITS_PER_PIXEL, (y(random) - HEIGHT / 2.f) * UNITS_PER_PIXEL};
        transform.scale = {TEXTURE_SIDE * widthScale(random) * UNITS_PER_PIXEL, TEXTURE_SIDE * 0.5f * UNITS_PER_PIXEL};
        transform.rotation = angle(random);
        world.AddComponent(entity, transform);
        SpriteComponent sprite;
        sprite.texturePath = images[image(random)];
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
        sprite.colour = {channel(random), channel(random), channel(random), 1.f};
        world.AddComponent(entity, sprite);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const int textureCount = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    // Shaders are read relative to the repository root.
    if (chdir(VANTOR_SOURCE_DIR) != 0) std::perror(VANTOR_SOURCE_DIR);
    AppConfig config;
    config.title = "frame bench";
    config.width = WIDTH;
    config.height = HEIGHT;
    std::unique_ptr<Window> window = Window::Create(config);
    if (!window) {
        std::fprintf(stderr, "no OpenGL window: run under xvfb-run\n");
        return 1;
    }
    window->Show();
    glViewport(0, 0, WIDTH, HEIGHT);
    const std::vector<std::string> images = WriteTextures(textureCount);
    BuildScene(count, images);
    auto graphics = World().GetSystem<GraphicsSystem>();

    std::vector<double> wall, cpu, objectPass;
    long newTotal = 0, mallocTotal = 0;
    for (int frame = 0; frame < frames + WARM_UP_FRAMES; ++frame) {
        const bool measured = frame >= WARM_UP_FRAMES;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = CpuMs();
        const long mallocStart = mallocCalls.load();
        newCalls = 0;
        window->PumpEvents(Window::InputSource::Script);
        countingNew = true;
        graphics->Update();
        countingNew = false;
        window->SwapBuffers();
        const double cpuEnd = CpuMs();
        const auto wallEnd = std::chrono::steady_clock::now();
        if (!measured) continue;
        newTotal += newCalls;
        mallocTotal += mallocCalls.load() - mallocStart;
        wall.push_back(std::chrono::duration<double, std::milli>(wallEnd - wallStart).count());
        cpu.push_back(cpuEnd - cpuStart);
        objectPass.push_back(graphics->lastFrameTimes.objectPassWall * 1e3);
    }
    std::printf("ours sprites=%d textures=%d frames=%d median_cpu_ms=%.3f median_wall_ms=%.3f object_pass_ms=%.3f "
                "draws=%u graphics_new_per_frame=%.2f malloc_per_frame=%.2f\n",
                count, textureCount, frames, Median(cpu), Median(wall), Median(objectPass), graphics->lastFrameTimes.objectDraws,
                static_cast<double>(newTotal) / frames, static_cast<double>(mallocTotal) / frames);
    std::filesystem::remove_all(std::filesystem::path(images.front()).parent_path());
    return 0;
}
