/*
 * Checks that the entity set walks its members in ascending order, ignores duplicates, and stays
 * usable when it is changed during a walk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EntitySet.h"

using namespace Vantor;

TEST(EntitySet, IteratesInAscendingOrderAcrossWords) {
    EntitySet set;
    // 63 and 64 lie on either side of a multiple of 64, and 3 is inserted twice but counted once.
    for (Entity e : {Entity{700}, Entity{3}, Entity{64}, Entity{63}, Entity{65534}, Entity{3}}) set.insert(e);
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(std::vector<Entity>(set.begin(), set.end()), (std::vector<Entity>{3, 63, 64, 700, 65534}));
    EXPECT_EQ(set.erase(64), 1u);
    EXPECT_EQ(set.erase(64), 0u);
    EXPECT_FALSE(set.contains(64));
    EXPECT_EQ(*set.find(700), 700);
    EXPECT_EQ(set.find(5), set.end());
}

TEST(EntitySet, ErasingTheCurrentEntityDuringIterationIsSafe) {
    EntitySet set;
    for (Entity e = 0; e < 200; e += 2) set.insert(e);
    std::vector<Entity> seen;
    for (Entity e : set) {
        seen.push_back(e);
        set.erase(e);
        if (e == 10) set.insert(11);  // a later entity added while walking is visited
    }
    // The 100 even ids from 0 to 198 plus 11, which comes seventh, right after 10.
    EXPECT_EQ(seen.size(), 101u);
    EXPECT_EQ(seen[6], 11);
    EXPECT_TRUE(set.empty());
}
