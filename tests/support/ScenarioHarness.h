#pragma once
// The scenario harness for scripted objects: a small level built in code inside a scratch copy
// of the resources (prefabs, images, the level list), the real systems stepped one fixed step
// per frame, and a table of named cases run as one parameterised test each.
//
//   const ScenarioCase PATROL_CASES[] = {
//       {"OneWaypointStaysPut",
//        [](Scenario& s) {
//            const Entity guard = s.Scripted(AIType::Patrol, "Guard", {0, 0}, {AIState::Patrol}, s.Path({{5, 5}}));
//            s.Seconds(1.f);
//            EXPECT_EQ(s.Position(guard), glm::vec2(5, 5));
//        }},
//   };
//   VANTOR_SCENARIOS(PatrolScenario, PATROL_CASES)
//
// Each case gets a fresh world, a fresh PlayerStatus, an empty sound record, the random source
// at a fixed seed and the default layers ("Default", "Light", "Dark").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Random.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/LogicComponent.h"
#include "game/LogicSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/StatsComponent.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {

class Scenario {
public:
    static constexpr std::uint32_t SEED = 12345;
    inline static const glm::vec2 BOX_SIZE{50.f, 50.f};

    Scenario() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "vantor-scenario-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(root / "Resources/Levels");
        fs::copy(source / "Archetypes", root / "Resources/Archetypes");
        fs::copy(source / "Assets", root / "Resources/Assets");
        fs::copy(source / "Levels.json", root / "Resources/Levels.json");
        fs::copy(source / "LevelRoles.json", root / "Resources/LevelRoles.json");
        previous = fs::current_path();
        fs::current_path(root);

        SetUpTestWorld();
        PlayerStatus::Instance() = PlayerStatus{};
        ControlledCharacter::Instance() = ControlledCharacter{};
        CameraState::Instance() = CameraState{};
        CollisionManager::Instance().Clear();
        ForceManager::Instance().Clear();
        LayerManager::Instance().Reset();
        SoundRequests::Instance().Clear();
        Random::Instance().Seed(SEED);
        SceneManager& scene = SceneManager::Instance();
        scene.objectFactory = ObjectFactory{};
        scene.currentLevel = "Level 1.json";
        scene.objectFactory.LoadArchetypes();
        logic = World().GetSystem<LogicSystem>().get();
    }

    ~Scenario() {
        World().DestroyAllEntities();
        World().ResetEntityIds();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // ---- building the level ----

    // A named entity with a transform (and a save marker, as level objects have).
    Entity Object(const std::string& name, glm::vec2 position, glm::vec2 scale = BOX_SIZE) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = scale;
        world.AddComponent(entity, transform);
        world.AddComponent(entity, SaveComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.entity = entity;
        return entity;
    }

    // An object with a logic and a stats component: the logic system gives it its script at
    // the next frame (or at once through CreateScripts).
    Entity Scripted(AIType type, const std::string& name, glm::vec2 position,
                    std::vector<AIState> states = {AIState::Idle}, StatsComponent stats = {}) {
        const Entity entity = Object(name, position);
        LogicComponent logicComponent;
        logicComponent.aiType = type;
        logicComponent.states = std::move(states);
        World().AddComponent(entity, logicComponent);
        World().AddComponent(entity, stats);
        return entity;
    }

    // Stats with waypoints (and, by default, patrolling at `speed` with a reach of `reach`).
    static StatsComponent Path(std::vector<glm::vec2> waypoints, float speed = 1.f, std::int32_t reach = 5,
                               bool patrolling = true) {
        StatsComponent stats;
        stats.waypoints = std::move(waypoints);
        stats.speed = speed;
        stats.sightRange = reach;
        stats.isPatrolling = patrolling;
        return stats;
    }

    // A rigid body without gravity and a box collider in `state` (AWAKE or TRIGGER), plus a
    // collider on the default layer meeting every layer.
    void Box(Entity entity, ColliderState state = AWAKE, bool isStatic = true) {
        EcsWorld& world = World();
        RigidbodyComponent body;
        body.gravityScale = 0.f;
        body.isStatic = isStatic;
        body.invMass = isStatic ? 0.f : 1.f;
        world.AddComponent(entity, body);
        BoxCollider2DComponent box;
        box.state = state;
        world.AddComponent(entity, box);
        world.AddComponent(entity, ColliderComponent{});
    }

    // The character: named "Player", player-controlled, an awake box, the controlled entity.
    Entity Player(glm::vec2 position) {
        const Entity entity = Object(ScriptComponent::PLAYER_NAME, position);
        Box(entity, AWAKE, false);
        World().AddComponent(entity, PlayerControllerComponent{});
        ControlledCharacter::Instance().entity = entity;
        return entity;
    }

    // Writes a level file into the scratch levels folder.
    void WriteLevel(const std::string& name, const std::string& text) {
        std::ofstream(root / "Resources/Levels" / name, std::ios::binary) << text;
    }

    // ---- stepping ----

    // Whole frames as the application runs them: the systems with one fixed step, then the
    // deletions queued during the frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            frameDelta = FIXED_DT;
            appState.frameSteps = 1;
            World().Systems().Update();
            World().ProcessEntityDeletions();
        }
    }
    // As many frames as `seconds` lasts, rounded to the nearest frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FIXED_DT + 0.5f)); }

    // Sends the events a contact between `a` and `b` gives, as the collision step does: `a`'s
    // event with its record first, then `b`'s, each a collision or trigger event by its own
    // box's state. `type` is EV_COLLISION_ENTER, _STAY or _EXIT.
    void Contact(Entity a, Entity b, EventType type) {
        SendSide(a, b, type);
        if (World().IsAlive(a) && World().IsAlive(b)) SendSide(b, a, type);
    }

    // ---- reading ----

    template <typename T>
    static T& Get(Entity entity) { return World().GetComponent<T>(entity); }
    template <typename T>
    static bool Has(Entity entity) { return World().HasComponent<T>(entity); }
    static glm::vec2 Position(Entity entity) { return Get<TransformComponent>(entity).position; }
    static bool Alive(Entity entity) { return World().IsAlive(entity); }
    // The entity's script as T; null when it has none of that class yet.
    template <typename T>
    T* Script(Entity entity) const { return logic->ScriptOf<T>(entity); }
    static PlayerStatus& Status() { return PlayerStatus::Instance(); }
    static const std::vector<SoundRequest>& Sounds() { return SoundRequests::Instance().Recorded(); }

    LogicSystem* logic = nullptr;
    std::filesystem::path root;

private:
    template <template <typename, typename> class Collision, template <typename, typename> class Trigger>
    static void SendTyped(Entity self, Entity other) {
        using Box = BoxCollider2DComponent;
        EcsWorld& world = World();
        const CollisionInfo<Box> first{self, Get<Box>(self), Get<RigidbodyComponent>(self), Get<TransformComponent>(self)};
        const CollisionInfo<Box> second{other, Get<Box>(other), Get<RigidbodyComponent>(other),
                                        Get<TransformComponent>(other)};
        const ColliderState state = world.GetComponent<Box>(self).state;
        if (state == AWAKE) SendEvent(Collision<Box, Box>(first, second), {LOGIC_SYSTEM});
        if (state == TRIGGER) SendEvent(Trigger<Box, Box>(first, second), {LOGIC_SYSTEM});
    }

    static void SendSide(Entity self, Entity other, EventType type) {
        switch (type) {
            case EV_COLLISION_ENTER: SendTyped<EntCollisionEnterEvent, EntTriggerEnterEvent>(self, other); break;
            case EV_COLLISION_STAY: SendTyped<EntCollisionStayEvent, EntTriggerStayEvent>(self, other); break;
            case EV_COLLISION_EXIT: SendTyped<EntCollisionExitEvent, EntTriggerExitEvent>(self, other); break;
            default: break;
        }
    }

    std::filesystem::path previous;
};

// One row of a scenario table: a name (letters and digits only, it names the test) and the
// case itself, which builds its level, steps it and checks with EXPECT_ / ASSERT_.
struct ScenarioCase {
    const char* name;
    std::function<void(Scenario&)> play;
};

inline void PrintTo(const ScenarioCase& scenarioCase, std::ostream* out) { *out << scenarioCase.name; }

class ScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

}  // namespace Vantor::Testing

// Runs every row of `table` as the test Suite/Plays/<row name>.
#define VANTOR_SCENARIOS(Suite, table)                                                                \
    class Suite : public ::Vantor::Testing::ScenarioTest {};                                          \
    TEST_P(Suite, Plays) {                                                                            \
        ::Vantor::Testing::Scenario scenario;                                                         \
        GetParam().play(scenario);                                                                    \
    }                                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(table),                                \
                             [](const ::testing::TestParamInfo<::Vantor::Testing::ScenarioCase>& info) { \
                                 return std::string(info.param.name);                                 \
                             })
