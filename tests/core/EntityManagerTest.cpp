/*
 * Checks the two stores beneath the world on their own: the manager that hands out and takes back
 * entity ids, and the packed array that holds one component type. Ids pass through a queue, taken
 * from the front and returned to the back, while living entities are listed in creation order. The
 * array keeps its values without gaps, so a removal may change which slot an entity's value is in.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentArray.h"
#include "engine/core/EntityManager.h"

using namespace Vantor;

TEST(EntityManager, IdsAreHandedOutFirstInFirstOut) {
    EntityManager manager;
    EXPECT_EQ(manager.CreateEntity(), 0);
    EXPECT_EQ(manager.CreateEntity(), 1);
    EXPECT_EQ(manager.CreateEntity(), 2);
    manager.DestroyEntity(1);
    EXPECT_EQ(manager.CreateEntity(), 3);
    // Id 1 waits behind every id queued before it.
    EXPECT_EQ(manager.FreeIdAt(manager.FreeIdCount() - 1), 1);
    EXPECT_EQ(manager.LivingCount(), 3);
}

TEST(EntityManager, ResetRestartsIdsAtZero) {
    EntityManager manager;
    for (int i = 0; i < 5; ++i) manager.CreateEntity();
    // Walks a copy, because each DestroyEntity takes an entity out of the active list.
    for (Entity e : std::vector<Entity>(manager.GetActiveEntities())) manager.DestroyEntity(e);
    manager.ResetEntityIds();
    EXPECT_EQ(manager.CreateEntity(), 0);
    EXPECT_EQ(manager.CreateEntity(), 1);
}

// The second call must change nothing: a repeated id in the queue would later be given to two
// living entities.
TEST(EntityManager, DestroyingADeadEntityDoesNotDuplicateItsId) {
    EntityManager manager;
    const Entity e = manager.CreateEntity();
    manager.DestroyEntity(e);
    const std::uint32_t freeBefore = manager.FreeIdCount();
    manager.DestroyEntity(e);
    EXPECT_EQ(manager.FreeIdCount(), freeBefore);
    EXPECT_EQ(manager.LivingCount(), 0);
}

TEST(EntityManager, DestroyKeepsTheOrderOfTheOthers) {
    EntityManager manager;
    for (int i = 0; i < 4; ++i) manager.CreateEntity();
    manager.DestroyEntity(1);
    EXPECT_EQ(manager.GetActiveEntities(), (std::vector<Entity>{0, 2, 3}));
}

// ReviveEntity takes the id and its place in the active list. With 2 destroyed the list is {0, 1,
// 3}, and reviving it at place 2 gives {0, 1, 2, 3} again; its id also leaves the back of the free
// queue.
TEST(EntityManager, ARevivedIdReturnsToItsPlaceAndLeavesTheQueueAsBeforeItsDeath) {
    EntityManager manager;
    for (int i = 0; i < 4; ++i) manager.CreateEntity();
    const Entity nextBefore = manager.FreeIdAt(0);
    const std::uint32_t freeBefore = manager.FreeIdCount();
    const std::uint32_t generation = manager.Generation(2);
    manager.DestroyEntity(2);
    EXPECT_EQ(manager.ReviveEntity(2, 2), 2);
    EXPECT_EQ(manager.GetActiveEntities(), (std::vector<Entity>{0, 1, 2, 3}));
    EXPECT_EQ(manager.FreeIdAt(0), nextBefore);
    EXPECT_EQ(manager.FreeIdCount(), freeBefore);
    EXPECT_EQ(manager.LivingCount(), 4);
    EXPECT_GT(manager.Generation(2), generation);  // a step holding the old generation can tell
    // A live id, an id out of range and a place beyond the list's end.
    EXPECT_EQ(manager.ReviveEntity(2, 0), NO_ENTITY);
    EXPECT_EQ(manager.ReviveEntity(MAX_ENTITIES, 0), NO_ENTITY);
    manager.DestroyEntity(0);
    // Place 99 lies beyond {1, 2, 3}, so the entity is appended instead of refused.
    EXPECT_EQ(manager.ReviveEntity(0, 99), 0);
    EXPECT_EQ(manager.GetActiveEntities(), (std::vector<Entity>{1, 2, 3, 0}));
    EXPECT_EQ(manager.CreateEntity(), nextBefore);
}

namespace {
struct Sample {
    int value = -1;
};
}  // namespace

// Entity 2 holds the last slot, so its value 12 moves into slot 0 and entity 1 stays where it was.
// A caller must not keep a slot number across a removal.
TEST(ComponentArray, RemovalMovesTheLastComponentIntoTheHole) {
    ComponentArray<Sample> array;
    array.InsertData(0, Sample{10});
    array.InsertData(1, Sample{11});
    array.InsertData(2, Sample{12});
    array.RemoveData(0);
    EXPECT_EQ(array.Size(), 2u);
    EXPECT_EQ(array.EntityAt(0), 2);
    EXPECT_EQ(array.GetData(2).value, 12);
    EXPECT_EQ(array.GetData(1).value, 11);
    EXPECT_FALSE(array.Has(0));
}

TEST(ComponentArray, RemovingTheOnlyComponentEmptiesTheArray) {
    ComponentArray<Sample> array;
    array.InsertData(7, Sample{3});
    array.RemoveData(7);
    EXPECT_EQ(array.Size(), 0u);
    EXPECT_FALSE(array.Has(7));
    // A slot past the end reads as NO_ENTITY, not as the entity that was last there.
    EXPECT_EQ(array.EntityAt(0), NO_ENTITY);
}

TEST(ComponentArray, MissingComponentsLeaveOthersUntouched) {
    ComponentArray<Sample> array;
    array.InsertData(0, Sample{1});
    array.InsertData(1, Sample{2});
    array.RemoveData(5);  // never had one
    array.EntityDestroyed(6);
    EXPECT_EQ(array.Size(), 2u);
    EXPECT_EQ(array.GetData(0).value, 1);
    EXPECT_EQ(array.GetData(1).value, 2);
}

// Entity 8 has no component, so copying from it must not create a default one on 9.
TEST(ComponentArray, CopyComponentCopiesOnlyWhenTheSourceHasOne) {
    ComponentArray<Sample> array;
    array.InsertData(3, Sample{42});
    array.CopyComponent(3, 4);
    array.CopyComponent(8, 9);
    EXPECT_EQ(array.GetData(4).value, 42);
    EXPECT_FALSE(array.Has(9));
    EXPECT_EQ(array.Size(), 2u);
}
