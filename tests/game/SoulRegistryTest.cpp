/*
 * Checks how souls are recorded for each numbered level, how collected ones stay gone when a level
 * is loaded again, and how checkpoints decide where the character respawns. The tests load levels
 * through scene, collect through souls, and read the results from player and world. The records in
 * player.soulsByLevel outlive a level load while the entities are made anew, so a load has to be
 * followed by Frame() before collected souls are gone again. The checkpoint tests use the same
 * fixture and work on player.checkpoints.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CameraSoulsTestSupport.h"
#include "game/SoulComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

class SoulRegistryTest : public CameraSoulsTest {
protected:
    // Returns a copy, so a list taken earlier does not follow later changes. Indexing adds an
    // empty list for a level that has none, so ask only for levels already entered.
    std::vector<SoulRecord> Records(std::int32_t level) { return player.soulsByLevel[level]; }
    bool Alive(Entity entity) { return world.IsAlive(entity); }
};

TEST_F(SoulRegistryTest, TalliesCountPerLevelAndOverTheGame) {
    // Each record is an entity and its collected flag. Level 3 has 2 of 5 collected, level 7 is
    // known but empty, and level 12 has 1 of 1, which makes 3 of 6 over the game.
    player.soulsByLevel[3] = {{2, true}, {3, false}, {4, true}, {5, false}, {6, false}};
    player.soulsByLevel[7] = {};
    player.soulsByLevel[12] = {{9, true}};
    player.currentLevelIndex = 3;
    const std::vector<std::tuple<std::int32_t, std::uint64_t, std::uint64_t>> cases = {
        // level, collected, souls
        {3, 2, 5}, {7, 0, 0}, {12, 1, 1}, {9, 0, 0} /* never entered */, {-1, 0, 0},
    };
    for (const auto& [level, collected, total] : cases) {
        EXPECT_EQ(player.CollectedSoulsInLevel(level), collected) << level;
        EXPECT_EQ(player.SoulsInLevel(level), total) << level;
    }
    EXPECT_EQ(player.CollectedSoulsInLevel(), 2u);
    EXPECT_EQ(player.CollectedSoulsInGame(), 3u);
    EXPECT_EQ(player.SoulsInGame(), 6u);
    // The tally without an argument follows currentLevelIndex. Level 9 has no list, and count() is
    // used to check that because indexing would create one.
    player.currentLevelIndex = 9;
    EXPECT_EQ(player.CollectedSoulsInLevel(), 0u);
    EXPECT_EQ(player.soulsByLevel.count(9), 0u);  // asking creates no list
}

TEST_F(SoulRegistryTest, CollectedSoulsStayGoneWhenTheLevelIsEnteredAgain) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    ASSERT_EQ(player.currentLevelIndex, 3);
    // Records are expected in ascending entity order, so index i belongs to FIRST_SOUL + i in the
    // checks that follow.
    const std::vector<SoulRecord> first = Records(3);
    ASSERT_EQ(first.size(), static_cast<size_t>(SOULS_IN_LEVEL_3));
    for (int i = 0; i < SOULS_IN_LEVEL_3; ++i) {
        EXPECT_EQ(first[i].entity, FIRST_SOUL + i);
        EXPECT_FALSE(first[i].collected);
    }

    EXPECT_TRUE(souls->CollectSoul(FIRST_SOUL + 1));
    EXPECT_TRUE(souls->CollectSoul(FIRST_SOUL + 3));
    EXPECT_TRUE(souls->CollectSoul(FIRST_SOUL + 3));  // a second touch changes nothing
    Frame();
    EXPECT_FALSE(Alive(FIRST_SOUL + 1));
    EXPECT_FALSE(Alive(FIRST_SOUL + 3));
    EXPECT_EQ(player.CollectedSoulsInLevel(), 2u);

    // Level 4 has no souls. Going through it makes the next load of Level 3 a real second visit,
    // with fresh entities but the old records.
    ASSERT_TRUE(scene.LoadLevel("Level 4.json"));
    EXPECT_EQ(player.currentLevelIndex, 4);
    EXPECT_EQ(player.SoulsInLevel(4), 0u);
    Frame();
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    // Every soul is back until the end of the first frame.
    for (int i = 0; i < SOULS_IN_LEVEL_3; ++i) EXPECT_TRUE(Alive(FIRST_SOUL + i)) << i;
    Frame();
    const std::vector<bool> expectedAlive = {true, false, true, false, true};
    for (int i = 0; i < SOULS_IN_LEVEL_3; ++i) EXPECT_EQ(Alive(FIRST_SOUL + i), expectedAlive[i]) << i;
    EXPECT_EQ(Records(3).size(), static_cast<size_t>(SOULS_IN_LEVEL_3));  // never rebuilt
    EXPECT_EQ(player.CollectedSoulsInLevel(3), 2u);
    EXPECT_EQ(player.SoulsInLevel(3), 5u);
    // A second visit that appended its souls again would give 10 here.
    EXPECT_EQ(player.SoulsInGame(), 5u);
}

// The post-load steps also run at start-up, before any level exists; the first level's souls
// must still be counted when it loads.
TEST_F(SoulRegistryTest, TheFirstLevelsSoulsAreRegisteredAfterStartUp) {
    scene.currentLevel = "Level 3.json";
    scene.StartUp("Level 3.json");
    // No Frame() runs before this check, so the registration has to happen within StartUp itself.
    EXPECT_EQ(player.SoulsInLevel(3), 5u);
    EXPECT_EQ(player.CollectedSoulsInLevel(3), 0u);
}

// A level file edited between two visits can give a collected soul's id to another object.
TEST_F(SoulRegistryTest, ARecordWhoseEntityIsNoLongerASoulRemovesNothing) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    // The first two records now point at the floor and the character, both marked collected. Only
    // the third still names a soul, and its removal shows that the records were really gone
    // through.
    player.soulsByLevel[3][0] = {FLOOR, true};
    player.soulsByLevel[3][1] = {CHARACTER, true};
    player.soulsByLevel[3][2].collected = true;  // FIRST_SOUL + 2, still a soul
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    Frame();
    EXPECT_TRUE(Alive(FLOOR));
    EXPECT_TRUE(Alive(CHARACTER));
    EXPECT_FALSE(Alive(FIRST_SOUL + 2));
}

// "Five.json" has no level number; its entity 2 is a soul, as is entity 2 of Level 3.
TEST_F(SoulRegistryTest, ALevelWithoutANumberLeavesThePreviousLevelsSoulsAlone) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    ASSERT_TRUE(souls->CollectSoul(FIRST_SOUL));
    Frame();
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    // Without a soul under this id the test would prove nothing: the record of level 3 marks the
    // same id as collected, and only the level tells the two apart.
    ASSERT_TRUE(world.HasComponent<SoulComponent>(FIRST_SOUL));
    Frame();
    EXPECT_TRUE(Alive(FIRST_SOUL));
    // The index keeps its old value because the name gives no number. Code that looked only at
    // currentLevelIndex would apply level 3's records to this level and delete the soul.
    EXPECT_EQ(player.currentLevelIndex, 3);
    EXPECT_EQ(player.SoulsInLevel(3), 5u);
    EXPECT_EQ(player.CollectedSoulsInLevel(3), 1u);
}

TEST_F(SoulRegistryTest, ASoulWithoutARecordIsRemovedUncountedAndReportedOnce) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    // Ids 2, 3 and 4 keep their records; ids 5 and 6 lose theirs. The report below therefore names
    // soul 5, the first of the two to be touched.
    player.soulsByLevel[3].resize(3);  // the last two souls have no record
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(souls->CollectSoul(FIRST_SOUL + 3));
    EXPECT_TRUE(souls->CollectSoul(FIRST_SOUL + 4));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Souls: soul 5 of level 3 has no record"), std::string::npos) << report;
    // The first and the last match are at the same place, so the message was printed once for two
    // souls.
    EXPECT_EQ(report.find("Souls:"), report.rfind("Souls:")) << report;
    Frame();
    EXPECT_FALSE(Alive(FIRST_SOUL + 3));
    EXPECT_FALSE(Alive(FIRST_SOUL + 4));
    EXPECT_EQ(player.CollectedSoulsInLevel(), 0u);
    EXPECT_EQ(player.SoulsInLevel(3), 3u);

    // Something that is not a soul is not collected.
    EXPECT_FALSE(souls->CollectSoul(FLOOR));
    EXPECT_FALSE(souls->CollectSoul(NO_ENTITY));
    Frame();
    EXPECT_TRUE(Alive(FLOOR));
}

TEST_F(SoulRegistryTest, ALevelLoadRecordsItsStartAsACheckpoint) {
    ASSERT_TRUE(scene.LoadLevel("Level 4.json"));
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    // Two loads leave exactly two checkpoints, in load order; startPosition follows the latest
    // load.
    ASSERT_EQ(player.checkpoints.size(), 2u);
    EXPECT_EQ(player.checkpoints[0].position, glm::vec2(-300.f, 20.f));
    EXPECT_EQ(player.checkpoints[0].levelName, "Level 4.json");
    EXPECT_EQ(player.checkpoints[1].position, glm::vec2(0.f, 50.f));
    EXPECT_EQ(player.checkpoints[1].levelName, "Level 3.json");
    EXPECT_EQ(player.startPosition, glm::vec2(0.f, 50.f));
    // Only coordinates are passed; the level name is filled in from the level now loaded.
    player.AddCheckpoint(250.f, -40.f);
    EXPECT_EQ(player.checkpoints.back().levelName, "Level 3.json");
}

TEST_F(SoulRegistryTest, RespawnIsTheNearestCheckpointOfTheCurrentLevel) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));  // start (0, 50), also the first checkpoint
    ControlledCharacter::Instance().entity = CHARACTER;
    struct Case {
        const char* what;
        std::vector<CheckpointRecord> checkpoints;
        glm::vec2 character;
        glm::vec2 expected;
    };
    // The start (0, 50) is the answer whenever no checkpoint qualifies. In the third case the
    // distances from (500, 0) are about 502, 100 and 400, so (400, 0) wins. In the fourth both are
    // 100 away and the first in the list is kept.
    const std::vector<Case> cases = {
        {"no checkpoint", {}, {0.f, 0.f}, {0.f, 50.f}},
        {"only other levels, one of them missing",
         {{{10.f, 10.f}, "Level 4.json"}, {{5.f, 5.f}, "Level 99.json"}}, {0.f, 0.f}, {0.f, 50.f}},
        {"the nearest wins",
         {{{0.f, 50.f}, "Level 3.json"}, {{400.f, 0.f}, "Level 3.json"}, {{900.f, 0.f}, "Level 3.json"}},
         {500.f, 0.f}, {400.f, 0.f}},
        {"a tie goes to the earlier",
         {{{-100.f, 0.f}, "Level 3.json"}, {{100.f, 0.f}, "Level 3.json"}}, {0.f, 0.f}, {-100.f, 0.f}},
        {"beyond the reach of the search",
         {{{40000.f, 0.f}, "Level 3.json"}}, {0.f, 0.f}, {0.f, 50.f}},
    };
    for (const Case& c : cases) {
        // Replacing the whole list also drops the checkpoint that the load recorded, so each case
        // sees only its own.
        player.checkpoints = c.checkpoints;
        PositionOf(CHARACTER) = c.character;
        EXPECT_EQ(player.NearestCheckpoint(), c.expected) << c.what;
    }

    // This checkpoint belongs to the current level and is near, yet with no character there is
    // nothing to measure from and the start is returned.
    player.checkpoints = {{{30.f, 30.f}, "Level 3.json"}};
    ControlledCharacter::Instance().entity = NO_ENTITY;
    EXPECT_EQ(player.NearestCheckpoint(), glm::vec2(0.f, 50.f)) << "no character";
    ControlledCharacter::Instance().entity = FIRST_SOUL;  // souls here have a transform
    world.RemoveComponent<TransformComponent>(FIRST_SOUL);
    // The entity exists but has no transform, so distances count from the origin: 20 against 30.
    player.checkpoints = {{{-20.f, 0.f}, "Level 3.json"}, {{30.f, 0.f}, "Level 3.json"}};
    EXPECT_EQ(player.NearestCheckpoint(), glm::vec2(-20.f, 0.f)) << "measured from (0, 0)";
}

}  // namespace
