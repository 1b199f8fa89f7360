// The character played through the real systems on tests/data/player/PlayerAbilities.json.
#include <algorithm>
#include <vector>

#include "engine/core/Event.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/LayerManager.h"
#include "tests/game/PlayerTestSupport.h"

namespace Vantor::Testing {
namespace {

// How many times the sound at `path` was requested since the last Clear.
long SoundCount(const std::string& path) {
    const auto& recorded = SoundRequests::Instance().Recorded();
    return std::count_if(recorded.begin(), recorded.end(), [&path](const SoundRequest& r) { return r.path == path; });
}

class PlayerControllerTest : public PlayerScenario {};

TEST_F(PlayerControllerTest, TheCharacterSettlesOnTheFloorAndIsControlled) {
    Load(ABILITIES);
    EXPECT_EQ(ControlledCharacter::Instance().entity, CHARACTER);
    EXPECT_TRUE(Controller().isGrounded);
    EXPECT_NEAR(Position(CHARACTER).y, 0.f, 2.f);
    EXPECT_EQ(status().teleportCharges, 3.f);
}

TEST_F(PlayerControllerTest, RunningMovesTheCharacterAndFacesIt) {
    Load(ABILITIES);
    const float startX = Position(CHARACTER).x;
    Script("0 down D\n30 up D\n");
    Frames(30);
    EXPECT_EQ(Controller().moveState, MoveState::Right);
    EXPECT_GT(Position(CHARACTER).x, startX + 100.f);
    EXPECT_FALSE(status().facingLeft);
    Frames(1);
    EXPECT_EQ(Controller().moveState, MoveState::None);

    const float rightX = Position(CHARACTER).x;
    Script("0 down A\n30 up A\n");
    Frames(31);
    EXPECT_LT(Position(CHARACTER).x, rightX - 100.f);
    EXPECT_TRUE(status().facingLeft);
    EXPECT_EQ(ControlledCharacter::Instance().facing, -1.f);  // the sprite is mirrored
}

TEST_F(PlayerControllerTest, SpaceJumpsOnceAndTheGroundCheckLandsTheCharacter) {
    Load(ABILITIES);
    const float groundY = Position(CHARACTER).y;
    Script("0 down Space\n1 up Space\n10 down Space\n11 up Space\n");
    Frames(1);
    EXPECT_TRUE(status().isJumping);
    EXPECT_FALSE(Controller().isGrounded);
    EXPECT_EQ(LastSound(), "Resources/Sounds/jump.ogg");
    Frames(14);
    EXPECT_GT(Position(CHARACTER).y, groundY + 50.f);
    // Space in the air asks for no second jump.
    EXPECT_EQ(SoundCount("Resources/Sounds/jump.ogg"), 1);
    Frames(120);
    EXPECT_FALSE(status().isJumping);
    EXPECT_TRUE(Controller().isGrounded);
    EXPECT_NEAR(Position(CHARACTER).y, groundY, 2.f);
}

TEST_F(PlayerControllerTest, ThreeTeleportsUseTheChargesAndAFourthWaitsForTheGround) {
    Load(ABILITIES);
    SoundRequests::Instance().Clear();
    // Aim up and a little left with the right stick: nothing lies on that line.
    Script("0 axis RightX -0.3\n0 axis RightY 1\n"
           "2 down LMB\n3 up LMB\n5 down LMB\n6 up LMB\n8 down LMB\n9 up LMB\n11 down LMB\n12 up LMB\n");
    Frames(13);
    const std::vector<std::string> expected = {"Resources/Sounds/Teleport3.ogg", "Resources/Sounds/Teleport2.ogg",
                                               "Resources/Sounds/Teleport1.ogg"};
    std::vector<std::string> teleports;
    for (const SoundRequest& request : SoundRequests::Instance().Recorded())
        if (request.path.find("Teleport") != std::string::npos) teleports.push_back(request.path);
    EXPECT_EQ(teleports, expected);
    EXPECT_EQ(status().teleportCharges, 0.f);
    EXPECT_EQ(status().teleportCounter, 9u);
    EXPECT_GT(Position(CHARACTER).y, 500.f);

    Frames(240);  // back on the floor
    EXPECT_TRUE(Controller().isGrounded);
    EXPECT_EQ(status().teleportCharges, 3.f);
}

TEST_F(PlayerControllerTest, TheTeleportStopsAtSolidBoxesAndPassesTriggers) {
    Load(ABILITIES);
    struct Case {
        const char* what;
        glm::vec2 aim;
        float expectedX;  // relative to the character, for aims along x
    };
    const glm::vec2 origin = Position(CHARACTER);
    const Case cases[] = {
        {"into the wall: stops at its left edge", {300.f, 0.f}, 200.f - origin.x},
        {"through the trigger box: full reach", {-300.f, 0.f}, -300.f},
    };
    for (const Case& c : cases) {
        AimAlong(c.aim);
        const glm::vec2 target = player->ComputeTeleportTarget(false);
        EXPECT_NEAR(target.x - origin.x, c.expectedX, 1e-3f) << c.what;
        EXPECT_NEAR(target.y, origin.y, 1e-3f) << c.what;
    }
}

TEST_F(PlayerControllerTest, ATeleportThroughASoulCollectsIt) {
    Load(ABILITIES);
    ASSERT_EQ(status().SoulsInLevel(status().currentLevelIndex), 1u);
    AimAlong({0.f, 300.f});
    EXPECT_NEAR(player->ComputeTeleportTarget(false).y, Position(CHARACTER).y + 300.f, 1e-3f);
    EXPECT_EQ(status().CollectedSoulsInLevel(), 0u);  // aiming alone collects nothing

    player->Teleport();
    EXPECT_EQ(status().CollectedSoulsInLevel(), 1u);
    World().ProcessEntityDeletions();
    EXPECT_FALSE(World().IsAlive(SOUL));
    EXPECT_NEAR(Position(CHARACTER).y, 300.f, 2.f);
}

TEST_F(PlayerControllerTest, ACollectedSoulStaysCollectedWhenTheLevelIsEnteredAgain) {
    Load(ABILITIES);
    AimAlong({0.f, 300.f});
    player->Teleport();
    Frames(1);
    ASSERT_FALSE(World().IsAlive(SOUL));

    Load(ABILITIES, 1);
    EXPECT_FALSE(World().IsAlive(SOUL));
    EXPECT_EQ(status().CollectedSoulsInLevel(), 1u);
    EXPECT_EQ(status().SoulsInLevel(status().currentLevelIndex), 1u);
}

TEST_F(PlayerControllerTest, TheLeftButtonInTheAirSlowsTimeUntilReleased) {
    Load(ABILITIES);
    Script("0 down LMB\n1 up LMB\n");
    Frames(1);
    EXPECT_EQ(appState.timeScale, 1.f);  // on the ground nothing slows
    Frames(1);

    Script("0 down Space\n1 up Space\n5 down LMB\n12 up LMB\n");
    Frames(6);
    EXPECT_FALSE(Controller().isGrounded);
    EXPECT_FLOAT_EQ(appState.timeScale, Controller().slowMoTime);
    Frames(6);
    EXPECT_FLOAT_EQ(appState.timeScale, Controller().slowMoTime);
    Frames(1);
    EXPECT_EQ(appState.timeScale, 1.f);
}

TEST_F(PlayerControllerTest, ReleasingOverACreatureRidesItAndAJumpLeavesIt) {
    Load(ABILITIES);
    // Aim at the creature up and right; the marker shows it before the release.
    Script("0 axis RightX 0.7\n0 axis RightY 0.7\n3 down LMB\n4 up LMB\n");
    Frames(3);
    EXPECT_EQ(status().HitchhikeCandidate(), CREATURE);
    Frames(2);
    EXPECT_EQ(status().HitchhikeTarget(), CREATURE);
    EXPECT_TRUE(Body(CHARACTER).isStatic);
    EXPECT_EQ(World().GetComponent<BoxCollider2DComponent>(CHARACTER).state, TRIGGER);
    EXPECT_EQ(World().GetHierarchyInfo(CHARACTER).parent, CREATURE);
    EXPECT_NEAR(Position(CHARACTER).x, Position(CREATURE).x, 1e-3f);
    EXPECT_EQ(World().GetComponent<SpriteComponent>(CHARACTER).texturePath, "Resources\\Assets\\KaviIdleHitch.png");
    EXPECT_EQ(SoundCount("Resources/Sounds/hitchhike4.ogg"), 1);
    EXPECT_EQ(status().teleportCharges, 3.f);

    Script("0 axis RightX 0\n0 axis RightY 0\n1 down Space\n2 up Space\n");
    Frames(2);
    EXPECT_EQ(status().HitchhikeTarget(), NO_ENTITY);
    EXPECT_FALSE(Body(CHARACTER).isStatic);
    EXPECT_EQ(World().GetHierarchyInfo(CHARACTER).parent, NO_ENTITY);
    EXPECT_EQ(World().GetComponent<BoxCollider2DComponent>(CHARACTER).state, AWAKE);
    // The jump's force was cancelled with the ride: nothing pushes the character up.
    for (const ForceInfo& force : ForceManager::Instance().forces)
        EXPECT_FALSE(force.entity == CHARACTER && force.isActive && force.force.y > 0.f);
    EXPECT_EQ(Body(CHARACTER).velocity.x, 0.f);
    EXPECT_LE(Body(CHARACTER).velocity.y, 0.f);  // one step of gravity at most
}

TEST_F(PlayerControllerTest, TheDarkWorldStandsOnLightObjectsAndFallsThroughDarkOnes) {
    Load(ABILITIES);
    Script("0 down RMB\n1 up RMB\n");
    Frames(2);
    EXPECT_FALSE(status().isLight);
    EXPECT_EQ(SoundCount("Resources/Sounds/DarkChange.ogg"), 1);
    const auto& collider = World().GetComponent<ColliderComponent>(CHARACTER);
    const auto light = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Light"));
    const auto dark = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Dark"));
    EXPECT_EQ(collider.layer, LayerSet().set(dark));
    EXPECT_TRUE(collider.collidesWith.test(light));
    EXPECT_FALSE(collider.collidesWith.test(dark));
    EXPECT_EQ(World().GetComponent<SpriteComponent>(CHARACTER).texturePath, "Resources\\Assets\\SomiIdle.png");

    const struct {
        Entity platform;
        bool stands;
    } cases[] = {{LIGHT_PLATFORM, true}, {DARK_PLATFORM, false}};
    for (const auto& c : cases) {
        Transform(CHARACTER).position = {Position(c.platform).x, 10.f};
        Body(CHARACTER).velocity = {0.f, 0.f};
        Frames(60);
        if (c.stands)
            EXPECT_NEAR(Position(CHARACTER).y, 0.f, 2.f) << "on entity " << c.platform;
        else
            EXPECT_LT(Position(CHARACTER).y, -200.f) << "on entity " << c.platform;
    }
}

TEST_F(PlayerControllerTest, KRespawnsAtTheNearestCheckpointOfTheLevel) {
    Load(ABILITIES);
    status().AddCheckpoint(-400.f, 100.f);
    status().AddCheckpoint(400.f, 100.f);
    status().checkpoints.push_back({{340.f, 60.f}, "Missing Level.json"});  // another level's: ignored
    Transform(CHARACTER).position = {350.f, 50.f};
    appState.cheatsEnabled = true;
    Script("0 down K\n1 up K\n");
    Frames(1);  // the same frame's physics step lets it fall a little
    appState.cheatsEnabled = false;
    EXPECT_EQ(Position(CHARACTER).x, 400.f);
    EXPECT_NEAR(Position(CHARACTER).y, 100.f, 1.f);
}

TEST_F(PlayerControllerTest, FrozenControlsIgnoreKeysUntilUnfrozen) {
    Load(ABILITIES);
    status().FreezeControls();
    const float startX = Position(CHARACTER).x;
    Script("0 down D\n");
    Frames(20);
    EXPECT_EQ(Controller().moveState, MoveState::None);
    EXPECT_NEAR(Position(CHARACTER).x, startX, 1.f);
    status().UnfreezeControls();
    Frames(20);
    EXPECT_EQ(Controller().moveState, MoveState::Right);
    EXPECT_GT(Position(CHARACTER).x, startX + 50.f);
}

// The player's state holds the creature and the markers by handle (a reused id is the
// handle's own test): once destroyed they read as none, and a rider whose creature went is
// still let go.
TEST_F(PlayerControllerTest, AGoneCreatureOrMarkerReadsAsNoneAndTheRiderIsLetGo) {
    Load(ABILITIES);
    Script("0 axis RightX 0.7\n0 axis RightY 0.7\n3 down LMB\n4 up LMB\n");
    Frames(5);
    ASSERT_EQ(status().HitchhikeTarget(), CREATURE);
    const Entity marker = status().Indicator();
    ASSERT_NE(marker, NO_ENTITY);

    World().DestroyEntity(CREATURE);
    World().DestroyEntity(marker);
    EXPECT_EQ(status().HitchhikeTarget(), NO_ENTITY);
    EXPECT_EQ(status().Indicator(), NO_ENTITY);
    EXPECT_TRUE(status().Riding());

    player->StopHitchhike();
    EXPECT_FALSE(status().Riding());
    EXPECT_FALSE(Body(CHARACTER).isStatic);
}

TEST_F(PlayerControllerTest, TheTeleportMarkerSitsBetweenTheCharacterAndTheTarget) {
    Load(ABILITIES);
    Script("0 axis RightX -1\n");
    Frames(3);
    const Entity marker = status().Indicator();
    ASSERT_NE(marker, NO_ENTITY);
    // The aim reaches 300 units left: the marker sits halfway and points left.
    EXPECT_NEAR(Position(marker).x, Position(CHARACTER).x - 150.f, 2.f);
    EXPECT_LT(Transform(marker).scale.x, 0.f);
    ASSERT_NE(status().HitchhikeIndicator(), NO_ENTITY);
    EXPECT_EQ(Position(status().HitchhikeIndicator()), glm::vec2(10000.f, 10000.f));  // nothing to ride
}

TEST_F(PlayerControllerTest, ALevelLoadInTheDarkWorldReturnsToTheLightAndDropsTheMarkers) {
    Load(ABILITIES);
    player->SwitchWorld();
    const Entity marker = status().Indicator();
    ASSERT_NE(marker, NO_ENTITY);
    status().forceEnding = true;
    Load(ABILITIES, 0);
    EXPECT_TRUE(status().isLight);
    EXPECT_FALSE(status().forceEnding);
    EXPECT_EQ(status().Indicator(), NO_ENTITY);
    Frames(2);
    EXPECT_EQ(ControlledCharacter::Instance().entity, CHARACTER);
    EXPECT_NE(status().Indicator(), NO_ENTITY);  // made anew
}

// One stray key must not end a player's game: the debug keys answer only with --cheats or the
// editor on.
TEST_F(PlayerControllerTest, DebugKeysUnlockAndForceTheEndingsOnlyWithCheatsOrTheEditor) {
    struct Case {
        const char* name;
        bool cheats;
        bool editor;
        bool answers;
    };
    // With the editor on they answer too, but only while the game's picture has the keys,
    // which the editor decides each frame (its own tests drive that).
    for (const Case& c : {Case{"plain", false, false, false}, Case{"cheats", true, false, true}}) {
        SCOPED_TRACE(c.name);
        Load(ABILITIES);
        status().abilitiesUnlocked = status().forceEnding = status().forceTrueEnding = false;
        status().infiniteCharges = false;
        appState.cheatsEnabled = c.cheats;
        World().Systems().editorEnabled = c.editor;
        // Away from the level's start, which is a checkpoint too, and near another one.
        const glm::vec2 start = Position(CHARACTER) + glm::vec2{200.f, 0.f};
        Transform(CHARACTER).position = start;
        status().AddCheckpoint(start.x + 150.f, start.y + 20.f);
        Script("0 down K\n1 up K\n2 down P\n3 up P\n4 down L\n5 up L\n6 down 0\n7 up 0\n");
        Frames(2);
        EXPECT_NEAR(Position(CHARACTER).x, c.answers ? start.x + 150.f : start.x, 40.f);  // it may slide
        Frames(6);
        appState.cheatsEnabled = false;
        World().Systems().editorEnabled = false;
        EXPECT_EQ(status().abilitiesUnlocked, c.answers);
        EXPECT_EQ(status().forceEnding, c.answers);
        EXPECT_EQ(status().forceTrueEnding, c.answers);
        EXPECT_EQ(status().infiniteCharges, c.answers);
    }
}

TEST_F(PlayerControllerTest, AbilitiesComeWithEveryLevelButTheFirst) {
    std::filesystem::copy_file("Resources/Levels/" + ABILITIES, "Resources/Levels/Level 10.json");
    status().abilitiesUnlocked = false;
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("Level 10.json"));
    Frames(2);
    EXPECT_FALSE(status().abilitiesUnlocked);  // the first level unlocks them at its trigger
    ASSERT_TRUE(SceneManager::Instance().LoadLevel(ABILITIES));
    Frames(2);
    EXPECT_TRUE(status().abilitiesUnlocked);
    status().ResetStatus();  // a new game locks them again until a later level is entered
    EXPECT_FALSE(status().abilitiesUnlocked);
}

TEST_F(PlayerControllerTest, F6FlipsVsyncThroughTheApplicationHook) {
    Load(ABILITIES);
    int calls = 0;
    auto previous = player->toggleVsync;
    player->toggleVsync = [&calls] { ++calls; };
    status().FreezeControls();  // F6 works even while frozen
    Script("0 down F6\n1 up F6\n");
    Frames(2);
    EXPECT_EQ(calls, 1);
    player->toggleVsync = previous;
}

TEST_F(PlayerControllerTest, EscapePausesTheGame) {
    Load(ABILITIES);
    Script("0 down Escape\n1 up Escape\n");
    Frames(1);
    EXPECT_TRUE(World().Systems().Mode().Paused());
}

TEST_F(PlayerControllerTest, TheHubPlacesTheCharacterByThePreviousLevelAndRevealsSlots) {
    namespace fs = std::filesystem;
    fs::copy_file("Resources/Levels/" + ABILITIES, "Resources/Levels/Level 16.json");
    SceneManager::Instance().currentLevel = "Level 15.json";  // the level left for the hub
    status().soulsByLevel[17] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}};
    status().soulsByLevel[18] = {{1, true}, {2, false}};
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("Level 16.json"));
    EcsWorld& world = World();
    const Entity slot1 = world.CreateEntity();
    world.AddComponent(slot1, TransformComponent{});
    world.GetHierarchyInfo(slot1).tag = "slots1";
    const Entity slot2 = world.CreateEntity();
    world.AddComponent(slot2, TransformComponent{});
    world.GetHierarchyInfo(slot2).tag = "slots2";
    Frames(1);
    EXPECT_EQ(Position(CHARACTER).x, 1670.f);
    EXPECT_NEAR(Position(CHARACTER).y, -290.f, 1.f);  // then falls for one step
    // The camera was placed at (1470, -290), then took one easing step towards the character.
    EXPECT_GT(CameraState::Instance().position.x, 1470.f);
    EXPECT_LT(CameraState::Instance().position.x, 1480.f);
    EXPECT_EQ(CameraState::Instance().position.y, -290.f);
    EXPECT_EQ(Transform(slot1).z, 100);  // all five of level 17
    EXPECT_EQ(Transform(slot2).z, 0);    // half of level 18 is not enough
}

}  // namespace
}  // namespace Vantor::Testing
