// The camera and soul systems' share of a frame on a 1,000-entity level whose character runs
// back and forth across the camera bounds: one frame is the soul system's per-frame update
// and one camera step. Also the rarer work: registering a level's souls at its start, a
// level entered again, and the respawn search. Heap allocations are counted per frame.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/CameraComponent.h"
#include "game/CameraSystem.h"
#include "game/PlayerStatus.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int SOUL_EVERY = 10;  // one entity in ten is a soul
constexpr int CHECKPOINTS = 50;

Entity AddEntity(glm::vec2 position) {
    const Entity entity = World().CreateEntity();
    TransformComponent transform;
    transform.position = position;
    World().AddComponent(entity, transform);
    return entity;
}

// `count` - 1 entities, one in ten a soul, and the character with the active camera. With
// `inactiveCameras` every other entity also carries a camera that is not active and the
// character comes last, so the target search walks them all; otherwise the character is
// entity 0. Returns the character.
Entity BuildLevel(int count, bool inactiveCameras) {
    Testing::SetUpTestWorld();
    PlayerStatus::Instance() = PlayerStatus{};
    CameraState::Instance() = CameraState{};
    const auto addCharacter = [] {
        const Entity character = AddEntity({0.f, 0.f});
        World().AddComponent(character, CameraComponent{});
        ControlledCharacter::Instance().entity = character;
        return character;
    };
    Entity character = inactiveCameras ? NO_ENTITY : addCharacter();
    for (int i = 1; i < count; ++i) {
        const Entity entity = AddEntity({static_cast<float>(i % 100) * 40.f, static_cast<float>(i / 100) * 40.f});
        if (i % SOUL_EVERY == 0) World().AddComponent(entity, SoulComponent{});
        if (inactiveCameras) {
            CameraComponent camera;
            camera.cameraActive = false;
            World().AddComponent(entity, camera);
        }
    }
    if (inactiveCameras) character = addCharacter();
    World().GetSystem<SoulSystem>()->RegisterLevelSouls();
    return character;
}

void RunFrames(benchmark::State& state, bool inactiveCameras) {
    const int count = static_cast<int>(state.range(0));
    const Entity character = BuildLevel(count, inactiveCameras);
    auto camera = World().GetSystem<CameraSystem>();
    auto souls = World().GetSystem<SoulSystem>();
    glm::vec2& position = World().GetComponent<TransformComponent>(character).position;
    SendEvent(CameraShakeEvent(23.f), {CAMERA_SYSTEM});  // a shake ticking unseen, too
    std::uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        // Runs 2,400 units each way, past both camera bounds, and bobs up and down.
        const float phase = static_cast<float>(frame++) * 0.01f;
        position = {2400.f * std::sin(phase), 300.f * std::sin(phase * 3.f)};
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        souls->Update();
        camera->Update();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(CameraState::Instance().position);
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["souls"] = static_cast<double>(PlayerStatus::Instance().SoulsInLevel(10));
}

void BM_CameraAndSoulsFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_CameraAndSoulsFrameAllCameras(benchmark::State& state) { RunFrames(state, true); }

// A level entered for the first time (its souls recorded) or again (its collected half queued
// for deletion).
void BM_RegisterLevelSouls(benchmark::State& state, bool enteredBefore) {
    BuildLevel(static_cast<int>(state.range(0)), false);
    auto souls = World().GetSystem<SoulSystem>();
    PlayerStatus& player = PlayerStatus::Instance();
    for (std::size_t i = 0; i < player.soulsByLevel[10].size(); i += 2) player.soulsByLevel[10][i].collected = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!enteredBefore) player.soulsByLevel.erase(10);
        World().pendingDeletions.clear();
        state.ResumeTiming();
        souls->RegisterLevelSouls();
    }
}

void BM_NearestCheckpoint(benchmark::State& state) {
    BuildLevel(static_cast<int>(state.range(0)), false);
    PlayerStatus& player = PlayerStatus::Instance();
    player.checkpoints.clear();
    for (int i = 0; i < CHECKPOINTS; ++i)
        player.checkpoints.push_back({{i * 100.f, 0.f}, i % 2 == 0 ? "Level 1.json" : "Level 2.json"});
    for (auto _ : state) benchmark::DoNotOptimize(player.NearestCheckpoint());
}

BENCHMARK(BM_CameraAndSoulsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraAndSoulsFrameAllCameras)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RegisterLevelSouls, FirstEntry, false)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RegisterLevelSouls, EnteredAgain, true)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestCheckpoint)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
