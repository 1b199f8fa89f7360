// The logic system's share of a frame on a level of 1,000 scripted entities of mixed types
// (patrols, platforms, finders, flowers, progress scripts, plain scripts and the types whose
// classes live elsewhere): one frame is the logic system's update plus the collision and
// trigger events that reach scripts in one frame when 5,000 arrive each second (84 a frame
// at 60 frames a second). Heap allocations are counted per frame.
#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/LogicComponent.h"
#include "game/LogicSystem.h"
#include "game/PlayerStatus.h"
#include "game/StatsComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int EVENTS_PER_SECOND = 5000;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int EVENTS_PER_FRAME = (EVENTS_PER_SECOND + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;

// The mix: every type of the game in turn, the movers more often as levels have them.
constexpr std::array MIX = {
    AIType::Patrol,   AIType::Platform, AIType::Finder,        AIType::Trigger,
    AIType::Patrol,   AIType::Platform, AIType::Finder,        AIType::Static,
    AIType::ObjectFade, AIType::UIProgressBar, AIType::ProgressCheckpoint, AIType::SoulCollectible,
    AIType::Checkpoint, AIType::Death, AIType::LightsFlicker,  AIType::AppearOnCollide,
};

Entity AddBody(glm::vec2 position, ColliderState state) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    transform.position = position;
    transform.scale = {40.f, 40.f};
    world.AddComponent(entity, transform);
    RigidbodyComponent body;
    body.gravityScale = 0.f;
    world.AddComponent(entity, body);
    BoxCollider2DComponent box;
    box.state = state;
    world.AddComponent(entity, box);
    world.AddComponent(entity, ColliderComponent{});
    return entity;
}

// `count` scripted entities on a grid and the player in their middle. Returns the scripted ones.
std::vector<Entity> BuildLevel(int count) {
    Testing::SetUpTestWorld();
    PlayerStatus::Instance() = PlayerStatus{};
    const Entity player = AddBody({1000.f, 500.f}, AWAKE);
    World().AddComponent(player, PlayerControllerComponent{});
    World().GetHierarchyInfo(player).name = "Player";
    ControlledCharacter::Instance().entity = player;

    std::vector<Entity> scripted;
    for (int i = 0; i < count; ++i) {
        const AIType type = MIX[static_cast<std::size_t>(i) % MIX.size()];
        const glm::vec2 at{static_cast<float>(i % 50) * 40.f, static_cast<float>(i / 50) * 40.f};
        const Entity entity = AddBody(at, type == AIType::Trigger ? TRIGGER : AWAKE);
        LogicComponent logic;
        logic.aiType = type;
        logic.states = {AIState::Chase, AIState::Patrol, AIState::Idle};
        World().AddComponent(entity, logic);
        StatsComponent stats;
        stats.speed = 0.5f;
        stats.sightRange = 5;
        stats.isPatrolling = type != AIType::Trigger;
        stats.waypoints = {at, at + glm::vec2{0.f, 120.f}};
        World().AddComponent(entity, stats);
        scripted.push_back(entity);
    }
    return scripted;
}

// One side's event of a contact, a collision or a trigger event by the receiver's own state.
void SendContact(Entity self, Entity other, int kind) {
    using Box = BoxCollider2DComponent;
    EcsWorld& world = World();
    const CollisionInfo<Box> first{self, world.GetComponent<Box>(self), world.GetComponent<RigidbodyComponent>(self),
                                   world.GetComponent<TransformComponent>(self)};
    const CollisionInfo<Box> second{other, world.GetComponent<Box>(other),
                                    world.GetComponent<RigidbodyComponent>(other),
                                    world.GetComponent<TransformComponent>(other)};
    const bool trigger = first.collider.state == TRIGGER;
    switch (kind % 3) {
        case 0:
            trigger ? SendEvent(EntTriggerEnterEvent<Box, Box>(first, second), {LOGIC_SYSTEM})
                    : SendEvent(EntCollisionEnterEvent<Box, Box>(first, second), {LOGIC_SYSTEM});
            break;
        case 1:
            trigger ? SendEvent(EntTriggerStayEvent<Box, Box>(first, second), {LOGIC_SYSTEM})
                    : SendEvent(EntCollisionStayEvent<Box, Box>(first, second), {LOGIC_SYSTEM});
            break;
        default:
            trigger ? SendEvent(EntTriggerExitEvent<Box, Box>(first, second), {LOGIC_SYSTEM})
                    : SendEvent(EntCollisionExitEvent<Box, Box>(first, second), {LOGIC_SYSTEM});
            break;
    }
}

void BM_LogicFrame(benchmark::State& state) {
    const std::vector<Entity> scripted = BuildLevel(static_cast<int>(state.range(0)));
    const Entity player = ControlledCharacter::Instance().entity;
    auto logic = World().GetSystem<LogicSystem>();
    logic->Update();  // the scripts are made on the first frame
    std::uint64_t allocations = 0;
    std::uint64_t updateAllocations = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        logic->Update();
        updateAllocations += allocationCount.load(std::memory_order_relaxed) - before;
        for (int event = 0; event < EVENTS_PER_FRAME; ++event) {
            const Entity self = scripted[next % scripted.size()];
            const Entity other = event % 4 == 0 ? player : scripted[(next * 7 + 1) % scripted.size()];
            SendContact(self, other, event);
            ++next;
        }
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["update allocs/frame"] =
        static_cast<double>(updateAllocations) / static_cast<double>(state.iterations());
    state.counters["scripts"] = static_cast<double>(logic->ScriptedEntityCount());
    state.counters["events/frame"] = EVENTS_PER_FRAME;
}

// Building every script of a freshly loaded level (the first frame after a load).
void BM_CreateScripts(benchmark::State& state) {
    BuildLevel(static_cast<int>(state.range(0)));
    auto logic = World().GetSystem<LogicSystem>();
    for (auto _ : state) {
        logic->ClearScripts();
        logic->CreateScripts();
    }
}

BENCHMARK(BM_LogicFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateScripts)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
