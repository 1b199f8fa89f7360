// The per-frame cost of the systems that steer the character (input, player controller,
// cursor, camera, souls) in a level of 1,000 entities while the character runs back and
// forth and the aim sweeps around it. The rest of the frame (physics, collision, parent-child
// links) runs outside the timing, so the character really moves and lands.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <iterator>
#include <random>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/CameraComponent.h"
#include "game/CameraSystem.h"
#include "game/CursorSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// Includes the character and the floor, which is why the scatter loop in BuildLevel starts at 2.
constexpr int LEVEL_ENTITIES = 1000;
// The character turns round after this many frames, so it stays on the floor.
constexpr int FRAMES_PER_RUN = 90;
constexpr float FLOOR_WIDTH = 6000.f;
constexpr int WARM_UP_FRAMES = 30;

// Holds D or A by turns and sweeps the right stick round, one frame at a time.
class RunningPlayer : public InputDevice {
public:
    // Integer division splits the frames into blocks: 0 to 89 hold D, 90 to 179 hold A, 180 to 269
    // hold D again. Exactly one of the two keys is down in any frame.
    bool IsKeyDown(int key) const override {
        const bool right = (frame / FRAMES_PER_RUN) % 2 == 0;
        return key == (right ? KEY_D : KEY_A);
    }
    glm::vec2 CursorPosition() const override { return {0.f, 0.f}; }
    // The stick moves 0.05 radians a frame at full deflection, so the aim goes round once in about
    // 126 frames. That differs from the 180-frame cycle of the run, so aim and running direction
    // keep meeting in new combinations.
    float PadAxisValue(int axis) const override {
        const float angle = static_cast<float>(frame) * 0.05f;
        if (axis == PAD_RIGHT_X) return std::cos(angle);
        if (axis == PAD_RIGHT_Y) return std::sin(angle);
        return 0.f;
    }
    // Advanced by the benchmark at the end of each frame, so every system updated within one frame
    // reads the same input.
    long frame = 0;
};

// Makes a box that stays put: static, with zero inverse mass. The caller picks solid or trigger
// through `state`, and the returned entity lets it add further components, as the souls do.
Entity AddBox(glm::vec2 position, glm::vec2 scale, ColliderState state, const char* tag) {
    EcsWorld& world = World();
    const Entity e = world.CreateEntity();
    TransformComponent transform;
    transform.position = position;
    transform.scale = scale;
    world.AddComponent(e, transform);
    RigidbodyComponent body;
    body.isStatic = true;
    body.invMass = 0.f;
    world.AddComponent(e, body);
    BoxCollider2DComponent box;
    box.state = state;
    world.AddComponent(e, box);
    world.AddComponent(e, ColliderComponent(std::make_shared<BoxShape>()));
    world.GetHierarchyInfo(e).tag = tag;
    return e;
}

// The character, a floor, and platforms, triggers, souls and creatures scattered above it.
void BuildLevel() {
    Testing::SetUpTestWorld();
    // The benchmark library may call the benchmark function several times while it settles on an
    // iteration count, so contacts, forces, player status and the controlled character are reset
    // for each build.
    CollisionManager::Instance().Clear();
    ForceManager::Instance().Clear();
    PlayerStatus::Instance() = PlayerStatus{};
    PlayerStatus::Instance().abilitiesUnlocked = true;
    ControlledCharacter::Instance() = ControlledCharacter{};
    SceneManager::Instance().objectFactory.LoadArchetypes();

    EcsWorld& world = World();
    // Must stay the first entity created: the benchmark reads the character's position as entity
    // 0.
    const Entity character = world.CreateEntity();
    TransformComponent transform;
    transform.scale = {100.f, 100.f};
    world.AddComponent(character, transform);
    world.AddComponent(character, RigidbodyComponent{});
    world.AddComponent(character, BoxCollider2DComponent{});
    world.AddComponent(character, ColliderComponent(std::make_shared<BoxShape>()));
    PlayerControllerComponent controller;
    controller.movementSpeed = 500.f;
    world.AddComponent(character, controller);
    world.AddComponent(character, CameraComponent{});
    world.GetHierarchyInfo(character).tag = "Player";
    // Boxes are placed by their centre, so the floor's top is at -100 + 50 = -50, level with the
    // underside of a 100-high character centred on y = 0.
    AddBox({0.f, -100.f}, {FLOOR_WIDTH, 100.f}, AWAKE, "Ground");

    // The fixed seed gives the same layout on each build, so figures from different runs can be
    // compared.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-FLOOR_WIDTH / 2, FLOOR_WIDTH / 2), y(200.f, 3000.f);
    for (int i = 2; i < LEVEL_ENTITIES; ++i) {
        const glm::vec2 at{x(rng), y(rng)};
        // For i from 2 to 999 this gives 99 souls, 99 hitchhike boxes, 100 triggers and 700
        // platforms, 998 in total.
        switch (i % 10) {
        case 0: world.AddComponent(AddBox(at, {40.f, 40.f}, TRIGGER, "Soul"), SoulComponent{}); break;
        case 1: AddBox(at, {60.f, 40.f}, AWAKE, "Hitchhike"); break;
        case 2: AddBox(at, {50.f, 200.f}, TRIGGER, "Trigger"); break;
        default: AddBox(at, {200.f, 40.f}, AWAKE, "Platform"); break;
        }
    }
    // Comes after the loop, since the souls have to exist before they can be registered.
    World().GetSystem<SoulSystem>()->RegisterLevelSouls();
}

void BM_PlayerSystemsFrame(benchmark::State& state) {
    BuildLevel();
    EcsWorld& world = World();
    RunningPlayer device;
    auto input = world.GetSystem<InputManager>();
    input->SetDevice(&device);
    // The order matters twice: it is the order of updates within a frame, and `names` below labels
    // the shares by the same index. A system added or moved here needs the same change there.
    System* timed[] = {input.get(), world.GetSystem<SoulSystem>().get(), world.GetSystem<PlayerControllerSystem>().get(),
                       world.GetSystem<CursorSystem>().get(), world.GetSystem<CameraSystem>().get()};
    System* untimed[] = {world.GetSystem<ParentChildSystem>().get(), world.GetSystem<PhysicsSystem>().get(),
                         world.GetSystem<BoxCollisionSystem>().get()};
    // One frame stands for exactly one fixed step, matching the single physics update in runFrame.
    frameDelta = FIXED_DT;
    appState.frameSteps = 1;
    // The untimed rest of a frame. Sound requests are dropped here because nothing in this loop
    // plays them and they would otherwise pile up. The frame number goes up last, so the next
    // round of timed systems sees fresh input.
    auto runFrame = [&] {
        for (System* system : untimed) system->Update();
        world.ProcessEntityDeletions();
        SoundRequests::Instance().Clear();
        ++device.frame;
    };
    // The first frames make the aim markers and land the character; steady play follows.
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        for (System* system : timed) system->Update();
        runFrame();
    }
    std::uint64_t allocations = 0;
    // Each system's own share, in microseconds per frame (the clock reads are outside them).
    const char* names[] = {"input us", "souls us", "player us", "cursor us", "camera us"};
    double shares[std::size(timed)] = {};
    // Taken after the warm-up, so the distance reported covers the measured frames only.
    const float startX = world.GetComponent<TransformComponent>(0).position.x;
    float farthest = 0.f;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < std::size(timed); ++i) {
            // These clock reads fall inside the benchmark's own timing, so the reported frame time
            // is slightly more than the sum of the shares.
            const auto start = std::chrono::steady_clock::now();
            timed[i]->Update();
            shares[i] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        // Read before runFrame, so allocations made by physics, collision and deletions are left
        // out.
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        runFrame();
        // Shows that the character really ran: a value near zero would mean it was stuck and the
        // timings describe a standing player. The absolute value counts runs to either side.
        farthest = std::max(farthest, std::fabs(world.GetComponent<TransformComponent>(0).position.x - startX));
        state.ResumeTiming();
    }
    // The device is a local of this function, so the input system has to let go of its pointer
    // before returning.
    input->SetDevice(nullptr);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["farthest run"] = farthest;
    for (std::size_t i = 0; i < std::size(timed); ++i)
        state.counters[names[i]] = shares[i] / static_cast<double>(state.iterations());
    // Counted at the end, so entities made while running, such as the aim markers, are included
    // and the figure can differ from LEVEL_ENTITIES.
    state.counters["entities"] = static_cast<double>(world.GetActiveEntities().size());
}

BENCHMARK(BM_PlayerSystemsFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
