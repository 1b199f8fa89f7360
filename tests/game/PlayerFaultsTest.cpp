// Levels and data the player controller cannot fully use: it skips the missing piece,
// reports it at most once, and the game goes on.
#include <fstream>

#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "game/SoulComponent.h"
#include "tests/game/PlayerTestSupport.h"

namespace Vantor::Testing {
namespace {

// These tests run the player controller with a piece removed or changed: no character, an erased
// archetype, missing components, souls without a record, foreign checkpoints or locked abilities.
// A test usually loads the abilities level first and then breaks the state, but the archetype has
// to go before the load. Input comes through Script and Frames, or the controller is called
// directly. The checks cover both what must stay untouched and what must still work.
class PlayerFaultsTest : public PlayerScenario {};

// The search resumes one character after the start of each match, so overlapping matches count
// too: "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(PlayerFaultsTest, ALevelWithoutACharacterRunsWithoutOne) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before LoadLevel reads it.
    std::ofstream("Resources/Levels/NoCharacter.json")
        << R"({"MaxEntityCount": 0, "EntityCount": 0, "CameraMinX": 0, "CameraMinY": 0, "CameraMaxX": 0,
              "CameraMaxY": 0, "CameraZoom": 1, "Tileset": "", "StartPosX": 0, "StartPosY": 0})";
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("NoCharacter.json"));
    // K respawns only with cheats on, so this lets the script reach that path without a character.
    // It is switched off again below because appState is shared between tests.
    appState.cheatsEnabled = true;
    Script("0 down D\n1 down Space\n2 down LMB\n3 up LMB\n4 down RMB\n5 down K\n");
    Frames(10);
    appState.cheatsEnabled = false;
    EXPECT_EQ(ControlledCharacter::Instance().entity, NO_ENTITY);
    EXPECT_EQ(status().Indicator(), NO_ENTITY);
    EXPECT_EQ(player->FindHitchhikeTarget(), NO_ENTITY);
}

TEST_F(PlayerFaultsTest, AMissingIndicatorPrefabIsReportedOnceAndTeleportsStillWork) {
    // This must follow SetUp, which loads the archetypes, and precede Load, whose settling frames
    // already need the markers.
    SceneManager::Instance().objectFactory.archetypes.erase("Indicator");
    testing::internal::CaptureStderr();
    Load(ABILITIES);
    Script("0 axis RightX -0.3\n0 axis RightY 1\n2 down LMB\n3 up LMB\n");
    Frames(5);
    const std::string err = testing::internal::GetCapturedStderr();
    // The quotes are part of the searched text, so a longer name that merely ends in Indicator is
    // not counted.
    EXPECT_EQ(Occurrences(err, "\"Indicator\""), 1u) << err;
    EXPECT_EQ(status().Indicator(), NO_ENTITY);
    EXPECT_NE(status().HitchhikeIndicator(), NO_ENTITY);  // the other marker is made
    // The single click released at frame 3 costs one of the three charges, marker or not.
    EXPECT_EQ(status().teleportCharges, 2.f);
    EXPECT_TRUE(status().abilitiesUnlocked);
}

TEST_F(PlayerFaultsTest, ACharacterWithoutABoxOrColliderCannotTeleportButStillRuns) {
    Load(ABILITIES);
    World().RemoveComponent<BoxCollider2DComponent>(CHARACTER);
    World().RemoveComponent<ColliderComponent>(CHARACTER);
    AimAlong({300.f, 0.f});
    const glm::vec2 before = Position(CHARACTER);
    player->Teleport();
    // A refused teleport must not cost a charge.
    EXPECT_EQ(status().teleportCharges, 3.f);
    EXPECT_EQ(Position(CHARACTER), before);
    // Without a collider nothing blocks or counts as rideable.
    EXPECT_EQ(player->FindHitchhikeTarget(), NO_ENTITY);
    Script("0 down D\n");
    Frames(10);
    EXPECT_EQ(Controller().moveState, MoveState::Right);
    EXPECT_GT(Position(CHARACTER).x, before.x);
}

TEST_F(PlayerFaultsTest, SoulsWithoutARecordArePickedUpWithoutBeingCountedAndReportedOnce) {
    Load(ABILITIES);
    // Souls added after the level's souls were registered have no record.
    const Entity first = SceneManager::Instance().CloneEntity(SOUL, true);
    const Entity second = SceneManager::Instance().CloneEntity(SOUL, true);
    // Both clones lie on the 300 unit path to the left, so one teleport meets two souls without a
    // record and must still report only once.
    Transform(first).position = {-100.f, 0.f};
    Transform(second).position = {-200.f, 0.f};
    Frames(1);
    testing::internal::CaptureStderr();
    AimAlong({-300.f, 0.f});
    player->Teleport();
    Frames(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(World().IsAlive(first));
    EXPECT_FALSE(World().IsAlive(second));
    EXPECT_EQ(Occurrences(err, "has no record"), 1u) << err;
    EXPECT_EQ(status().CollectedSoulsInLevel(), 0u);
    EXPECT_EQ(status().SoulsInLevel(status().currentLevelIndex), 1u);
    EXPECT_TRUE(World().IsAlive(SOUL));  // the registered soul was not on the way
}

TEST_F(PlayerFaultsTest, CheckpointsOfAnotherOrMissingLevelFallBackToTheStart) {
    Load(ABILITIES);
    status().startPosition = {-20.f, 40.f};
    // This replaces the whole list, including the start checkpoint that Load registered. The point
    // at x = 300 is only 20 away from the character but names another level, so it must lose to
    // startPosition.
    status().checkpoints = {{{300.f, 0.f}, "Level 99.json"}, {{-300.f, 0.f}, ""}};
    Transform(CHARACTER).position = {280.f, 0.f};
    EXPECT_EQ(status().NearestCheckpoint(), glm::vec2(-20.f, 40.f));
    // Two checkpoints at the same distance: the earlier one wins.
    status().AddCheckpoint(380.f, 0.f);
    // From x = 280 both 380 and 180 are 100 away.
    status().AddCheckpoint(180.f, 0.f);
    EXPECT_EQ(status().NearestCheckpoint(), glm::vec2(380.f, 0.f));
}

TEST_F(PlayerFaultsTest, SwitchingWorldsNeedsTheAbilities) {
    Load(ABILITIES);
    // Load unlocks the abilities, so they can only be locked after it.
    status().abilitiesUnlocked = false;
    const LayerSet layer = World().GetComponent<ColliderComponent>(CHARACTER).layer;
    player->SwitchWorld();
    EXPECT_TRUE(status().isLight);
    // The flag and the collision layer must stay in step, or the character would count as light
    // yet collide as dark.
    EXPECT_EQ(World().GetComponent<ColliderComponent>(CHARACTER).layer, layer);
}

}  // namespace
}  // namespace Vantor::Testing
