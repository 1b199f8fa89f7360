// Loading and saving a level of mixed entities. Runs in a temporary folder.
//
// Counters: "rewrites" is how many times one save replaced the level file; "naiveRewrites" is
// what writing every key separately costs (3n + 9 for n saved entities).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/serialization/JsonFile.h"
#include "engine/serialization/SaveComponent.h"
#include "game/CameraComponent.h"
#include "game/LogicComponent.h"
#include "game/SceneManager.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// A scratch folder made the working directory for the whole run.
struct Scratch {
    Scratch() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
        // ends in them. Afterwards the same string holds the real folder name, which becomes root.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        // The benchmarks name the level by relative paths under Resources/Levels, so this folder
        // must exist and root must become the working directory before a level is written.
        std::filesystem::create_directories(root / "Resources/Levels");
        std::filesystem::current_path(root);
    }
    ~Scratch() {
        // Step out of the folder before it is deleted, so the process is not left with a working
        // directory that no longer exists.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

// n saved entities, every one placed, most with gameplay or effect components, a fifth of
// them children of the entity before.
void BuildScene(int count) {
    Testing::SetUpTestWorld();
    EcsWorld& world = World();
    for (int i = 0; i < count; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        // The numbers vary with i but repeat exactly from run to run: entity 10 lands at (375,
        // -2.5) with z 3, because 10 % 7 is 3.
        transform.position = {i * 37.5f, -i * 0.25f};
        transform.scale = {64.f, 48.f};
        transform.z = i % 7;
        world.AddComponent(entity, transform);
        world.AddComponent(entity, SaveComponent{});
        // The remainder deals the component sets out evenly: a count of 100 gives 20 entities of
        // each of the five kinds.
        switch (i % 5) {
            case 0: {
                LogicComponent logic;
                logic.aiType = AIType::Patrol;
                logic.states = {AIState::Patrol, AIState::Idle};
                world.AddComponent(entity, logic);
                StatsComponent stats;
                stats.speed = 1.5f;
                stats.waypoints = {{0.f, 0.f}, {250.f, 0.f}, {250.f, 120.5f}};
                world.AddComponent(entity, stats);
                break;
            }
            case 1: world.AddComponent(entity, UIComponent{}); break;
            case 2: {
                ParticleEmitterComponent emitter;
                emitter.magnitude = 2.5f;
                emitter.texturePath = "Resources/Assets/Spark.png";
                world.AddComponent(entity, emitter);
                break;
            }
            case 3: {
                AudioEmitterComponent audio;
                audio.soundPath = "Resources/Sounds/wind.ogg";
                audio.maxDistance = 800.f;
                world.AddComponent(entity, audio);
                world.AddComponent(entity, CameraComponent{});
                break;
            }
            default: world.AddComponent(entity, SoulComponent{}); break;
        }
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = "Object " + std::to_string(i);
        info.tag = i % 2 ? "Ground" : "Platform";
        info.entity = entity;
        // The first child is i = 4, so an entity before it is there to be its parent. Taking
        // entity - 1 as that parent relies on CreateEntity handing out consecutive ids. Both ends
        // of the link are written: the parent in the child's info and the child in the parent's
        // list.
        if (i % 5 == 4) {
            info.parent = static_cast<Entity>(entity - 1);
            world.GetHierarchyInfo(info.parent).children.push_back(entity);
        }
    }
}

void BM_SaveLevel(benchmark::State& state) {
    Scratch scratch;
    const int count = static_cast<int>(state.range(0));
    BuildScene(count);
    SceneManager& scene = SceneManager::Instance();
    // The factory belongs to a singleton that outlives one run, so the count is set back before
    // the next scene is saved.
    scene.objectFactory.maxEntityCount = 0;
    scene.SaveLevel("Bench.json");  // makes the file with its slots
    std::uint64_t rewrites = 0;
    for (auto _ : state) {
        // FileRewriteCount is a running total, so one save's share is the difference around it.
        // The variable is overwritten on each pass, and the counter reports the last save rather
        // than a sum.
        const std::uint64_t before = FileRewriteCount();
        if (!scene.objectFactory.WriteLevel("Resources/Levels/Bench.json")) state.SkipWithError("save failed");
        rewrites = FileRewriteCount() - before;
    }
    state.counters["entities"] = count;
    state.counters["rewrites"] = static_cast<double>(rewrites);
    // 100 entities give 309 and 1,000 give 3,009, to be read against the measured rewrites.
    state.counters["naiveRewrites"] = 3.0 * count + 9.0;
    // The size is read while scratch is still alive; its destructor removes the file when the
    // function returns.
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size("Resources/Levels/Bench.json"));
}
BENCHMARK(BM_SaveLevel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same save written key by key, one full read, parse and rewrite per key.
void BM_SaveLevelKeyByKey(benchmark::State& state) {
    Scratch scratch;
    const int count = static_cast<int>(state.range(0));
    BuildScene(count);
    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    // The file and the list of updates are made before the loop, so the measured time holds only
    // the applying of the updates.
    factory.CreateLevelFile("Resources/Levels/Bench.json", count);
    std::vector<MemberUpdate> updates;
    factory.LevelMemberUpdates(updates);
    std::uint64_t rewrites = 0;
    for (auto _ : state) {
        const std::uint64_t before = FileRewriteCount();
        // Each update goes in as a list of one, which keeps ApplyMemberUpdates from combining
        // several keys into one rewrite.
        for (const MemberUpdate& update : updates)
            factory.ApplyMemberUpdates("Resources/Levels/Bench.json", {update});
        rewrites = FileRewriteCount() - before;
    }
    state.counters["entities"] = count;
    state.counters["rewrites"] = static_cast<double>(rewrites);
}
// One iteration is fixed because a single pass already repeats the whole file's work for each key;
// the library would otherwise choose a count itself.
BENCHMARK(BM_SaveLevelKeyByKey)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
    Scratch scratch;
    const int count = static_cast<int>(state.range(0));
    BuildScene(count);
    SceneManager& scene = SceneManager::Instance();
    scene.objectFactory.maxEntityCount = 0;
    scene.SaveLevel("Bench.json");
    for (auto _ : state) {
        if (!scene.LoadLevel("Bench.json")) state.SkipWithError("load failed");
    }
    // Counted in the world after the last load instead of copied from count, so the figure shows
    // what is really there.
    state.counters["entities"] = static_cast<double>(World().GetActiveEntities().size());
}
BENCHMARK(BM_LoadLevel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
