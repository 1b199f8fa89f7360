#include <gtest/gtest.h>

#include "engine/core/EcsWorld.h"
#include "engine/core/Registry.h"
#include "engine/serialization/TransformComponent.h"

using namespace Vantor;

TEST(EntityManager, FirstIdsAreSequentialAndFreedIdsComeBackLast) {
    EntityManager manager;
    EXPECT_EQ(manager.CreateEntity(), 0);
    EXPECT_EQ(manager.CreateEntity(), 1);
    EXPECT_EQ(manager.CreateEntity(), 2);
    manager.DestroyEntity(1);
    EXPECT_EQ(manager.CreateEntity(), 3);
}
