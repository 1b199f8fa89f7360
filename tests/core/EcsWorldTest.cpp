#include <gtest/gtest.h>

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

class EcsWorldTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }

    static bool InSystem(const System& system, Entity e) { return system.entities.count(e) == 1; }

    EcsWorld& world = World();
};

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

    world.RemoveComponent<RigidbodyComponent>(e);
    EXPECT_FALSE(InSystem(*physics, e));
    EXPECT_FALSE(InSystem(*boxes, e));
    EXPECT_FALSE(world.HasComponent<RigidbodyComponent>(e));
    EXPECT_TRUE(world.HasComponent<TransformComponent>(e));
}

TEST_F(EcsWorldTest, DeletedParentTakesItsChildrenOneGenerationPerFrame) {
    const Entity parent = world.CreateEntity();
    const Entity first = world.CreateEntity();
    const Entity second = world.CreateEntity();
    world.GetHierarchyInfo(parent).children = {first, second};
    world.GetHierarchyInfo(first).parent = parent;
    world.GetHierarchyInfo(second).parent = parent;

    world.QueueEntityDeletion(parent);
    world.ProcessEntityDeletions();
    EXPECT_FALSE(world.IsAlive(parent));
    EXPECT_TRUE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_EQ(world.GetHierarchyInfo(first).parent, NO_ENTITY);
    EXPECT_EQ(world.pendingDeletions, (std::vector<Entity>{first, second}));

    world.ProcessEntityDeletions();
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.IsAlive(second));
    EXPECT_EQ(world.deletedSinceLoad, (std::vector<Entity>{parent, first, second}));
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

TEST_F(EcsWorldTest, AnEntityQueuedTwiceIsDestroyedOnce) {
    const Entity e = world.CreateEntity();
    world.AddComponent(e, TransformComponent{});
    const std::uint32_t freeBefore = world.Entities().FreeIdCount();
    world.QueueEntityDeletion(e);
    world.QueueEntityDeletion(e);
    world.ProcessEntityDeletions();
    EXPECT_EQ(world.Entities().FreeIdCount(), freeBefore + 1);
    EXPECT_EQ(world.deletedSinceLoad.size(), 1u);
    EXPECT_EQ(world.GetComponentArray<TransformComponent>().Size(), 0u);
}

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
    world.GetComponent<TransformComponent>(source).active = false;
    const Entity clone = world.CreateEntity();
    world.CopyComponents(source, clone);
    EXPECT_EQ(world.GetSignature(clone), world.GetSignature(source));
    EXPECT_FALSE(world.GetComponent<TransformComponent>(clone).active);
    EXPECT_EQ(world.GetSystem<PhysicsSystem>()->entities.count(clone), 1u);
}
