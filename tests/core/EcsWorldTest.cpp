/*
 * Drives the world through entity creation, component changes and queued deletion, then checks
 * that systems, hierarchy and storage agree with one another. The world is reached by reference
 * through World() and set up again before each test, so entity ids can be expected to start at 0.
 * Deletion has two steps: QueueEntityDeletion only notes the entity, and ProcessEntityDeletions
 * destroys what was queued and calls the entityDeleted hook. Tests that care about the order of
 * destruction wrap that hook and read the recorded list afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/DebugDrawSystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

// The world outlives each fixture object, so whatever a test changes on it, such as the deletion
// hook, has to be put back in TearDown.
class EcsWorldTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }

    static bool InSystem(const System& system, Entity e) { return system.entities.count(e) == 1; }

    // Records the entities ProcessEntityDeletions destroys, in order, besides the usual hook.
    void RecordDeletions() {
        // The old hook is captured by value before the assignment replaces it, so the wrapper can
        // still call it. The wrapper also captures this, so it must not stay installed after the
        // fixture is gone.
        world.hooks.entityDeleted = [this, usual = world.hooks.entityDeleted](Entity entity) {
            deleted.push_back(entity);
            if (usual) usual(entity);
        };
    }
    void TearDown() override { world.hooks.entityDeleted = usualDeletedHook; }

    EcsWorld& world = World();
    // Initialised after world, which it reads, and during construction, so it holds the hook as it
    // was before SetUp or RecordDeletions ran.
    std::function<void(Entity)> usualDeletedHook = world.hooks.entityDeleted;
    std::vector<Entity> deleted;
};

// Adds one component at a time, so each step shows which one completes a system's signature. A
// transform alone is not enough for physics, and the box system also wants the box collider.
TEST_F(EcsWorldTest, SignatureChangesMoveEntitiesBetweenSystems) {
    const Entity e = world.CreateEntity();
    auto physics = world.GetSystem<PhysicsSystem>();
    auto boxes = world.GetSystem<BoxCollisionSystem>();
    auto debugDraw = world.GetSystem<DebugDrawSystem>();

    world.AddComponent(e, TransformComponent{});
    EXPECT_FALSE(InSystem(*physics, e));
    world.AddComponent(e, RigidbodyComponent{});
    EXPECT_TRUE(InSystem(*physics, e));
    EXPECT_FALSE(InSystem(*boxes, e));
    world.AddComponent(e, BoxCollider2DComponent{});
    EXPECT_TRUE(InSystem(*boxes, e));
    EXPECT_FALSE(InSystem(*debugDraw, e));
    world.AddComponent(e, ColliderComponent{});
    EXPECT_TRUE(InSystem(*debugDraw, e));

    // Taking away one shared component must drop the entity from both systems that need it, though
    // its box collider is still there.
    world.RemoveComponent<RigidbodyComponent>(e);
    EXPECT_FALSE(InSystem(*physics, e));
    EXPECT_FALSE(InSystem(*boxes, e));
    EXPECT_FALSE(world.HasComponent<RigidbodyComponent>(e));
    EXPECT_TRUE(world.HasComponent<TransformComponent>(e));
}

// Deleting a parent detaches its children and queues them instead of destroying them in the same
// call, so a tree of depth n needs n calls to ProcessEntityDeletions.
TEST_F(EcsWorldTest, DeletedParentTakesItsChildrenOneGenerationPerFrame) {
    RecordDeletions();
    const Entity parent = world.CreateEntity();
    const Entity first = world.CreateEntity();
    const Entity second = world.CreateEntity();
    // The links are written by hand on both sides; parent and children have to agree, since
    // deletion reads the one and clears the other.
    world.GetHierarchyInfo(parent).children = {first, second};
    world.GetHierarchyInfo(first).parent = parent;
    world.GetHierarchyInfo(second).parent = parent;

    world.QueueEntityDeletion(parent);
    world.ProcessEntityDeletions();
    EXPECT_FALSE(world.IsAlive(parent));
    EXPECT_TRUE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_EQ(world.GetHierarchyInfo(first).parent, NO_ENTITY);
    // The children wait in the order of the parent's list, which also fixes the order in which the
    // next call destroys them.
    EXPECT_EQ(world.pendingDeletions, (std::vector<Entity>{first, second}));

    world.ProcessEntityDeletions();
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.IsAlive(second));
    EXPECT_EQ(deleted, (std::vector<Entity>{parent, first, second}));
}

TEST_F(EcsWorldTest, DeletingAChildDetachesItFromItsParent) {
    const Entity parent = world.CreateEntity();
    const Entity child = world.CreateEntity();
    world.GetHierarchyInfo(parent).children = {child};
    world.GetHierarchyInfo(child).parent = parent;
    world.QueueEntityDeletion(child);
    world.ProcessEntityDeletions();
    EXPECT_TRUE(world.GetHierarchyInfo(parent).children.empty());
    EXPECT_TRUE(world.IsAlive(parent));
}

// A second destruction would put the id into the free queue twice, and two later entities could
// then share it. The count is taken while the entity lives, so exactly one more free id is
// expected.
TEST_F(EcsWorldTest, AnEntityQueuedTwiceIsDestroyedOnce) {
    RecordDeletions();
    const Entity e = world.CreateEntity();
    world.AddComponent(e, TransformComponent{});
    const std::uint32_t freeBefore = world.Entities().FreeIdCount();
    world.QueueEntityDeletion(e);
    world.QueueEntityDeletion(e);
    world.ProcessEntityDeletions();
    EXPECT_EQ(world.Entities().FreeIdCount(), freeBefore + 1);
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(world.GetComponentArray<TransformComponent>().Size(), 0u);
}

// Freed ids join the back of the queue, so its last three places show the order of destruction:
// entities 0, 1 and 2 are destroyed as 2, 1, 0.
TEST_F(EcsWorldTest, DestroyAllEntitiesGoesInReverseCreationOrder) {
    for (int i = 0; i < 3; ++i) world.AddComponent(world.CreateEntity(), TransformComponent{});
    world.DestroyAllEntities();
    EntityManager& entities = world.Entities();
    const std::uint32_t n = entities.FreeIdCount();
    EXPECT_EQ(entities.FreeIdAt(n - 3), 2);
    EXPECT_EQ(entities.FreeIdAt(n - 2), 1);
    EXPECT_EQ(entities.FreeIdAt(n - 1), 0);
    EXPECT_TRUE(world.GetActiveEntities().empty());
    EXPECT_EQ(world.GetComponentArray<TransformComponent>().Size(), 0u);
    EXPECT_TRUE(world.GetSystem<PhysicsSystem>()->entities.empty());
}

TEST_F(EcsWorldTest, CopyComponentsClonesValuesAndSystems) {
    const Entity source = world.CreateEntity();
    world.AddComponent(source, TransformComponent{});
    world.AddComponent(source, RigidbodyComponent{});
    // Changed after the component was added, so the clone has to take the value stored now.
    world.GetComponent<TransformComponent>(source).active = false;
    const Entity clone = world.CreateEntity();
    world.CopyComponents(source, clone);
    EXPECT_EQ(world.GetSignature(clone), world.GetSignature(source));
    EXPECT_FALSE(world.GetComponent<TransformComponent>(clone).active);
    EXPECT_EQ(world.GetSystem<PhysicsSystem>()->entities.count(clone), 1u);
}

// Entity ids are handed out first-in-first-out, so short-lived entities (particles, effects)
// sweep the whole id range over a long play. The per-id storage must follow the living
// entities: pages of ids that no longer hold anything are given back, so the count of pages
// stays flat however many entities came and went.
TEST_F(EcsWorldTest, StorageFollowsTheLivingEntitiesAsIdsSweepTheRange) {
    for (int i = 0; i < 3; ++i) {
        const Entity keeper = world.CreateEntity();
        world.AddComponent(keeper, TransformComponent{});
        world.GetHierarchyInfo(keeper).name = "level object";
    }
    const auto pages = [&] {
        return std::pair{world.Entities().HierarchyPageCount(), world.GetComponentArray<TransformComponent>().PageCount()};
    };
    const auto settled = pages();
    constexpr int BURST = 40;
    std::pair<std::uint32_t, std::uint32_t> most{0, 0};
    // Each frame uses up 40 ids, so this many frames create about three times MAX_ENTITIES
    // entities and every id in the queue comes round more than once.
    for (int frame = 0; frame < 3 * static_cast<int>(MAX_ENTITIES) / BURST; ++frame) {
        for (int i = 0; i < BURST; ++i) {
            const Entity particle = world.CreateEntity();
            // Stops the test at once if the ids run out, because the lines below would otherwise
            // use NO_ENTITY as an id.
            ASSERT_NE(particle, NO_ENTITY);
            world.AddComponent(particle, TransformComponent{});
            world.GetHierarchyInfo(particle).name = "Particle";
            world.QueueEntityDeletion(particle);
        }
        world.ProcessEntityDeletions();
        const auto now = pages();
        // Keeps the highest count of each storage over all frames, so a brief rise is caught even
        // if the pages are given back later.
        most = {std::max(most.first, now.first), std::max(most.second, now.second)};
    }
    // The keepers' page, and the one the burst of the moment straddles.
    EXPECT_LE(most.first, settled.first + 2);
    EXPECT_LE(most.second, settled.second + 2);
    EXPECT_EQ(world.GetComponentArray<TransformComponent>().Size(), 3u);
    // Only the keepers may be left, with their names intact; a surviving particle or a page
    // cleared too early would show here.
    for (Entity entity : world.GetActiveEntities()) EXPECT_EQ(world.GetHierarchyInfo(entity).name, "level object");
}
