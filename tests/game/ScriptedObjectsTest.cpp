// The scripted level objects, played through the real systems: each case builds a small
// scene in code, runs whole frames at the fixed step and sends touches as the collision
// system does (trigger events to the logic system).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/CameraSystem.h"
#include "game/LogicSystem.h"
#include "game/PlayerStatus.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/Random.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "game/scripts/AudioFade.h"
#include "game/scripts/Collectibles.h"
#include "game/scripts/CoralClam.h"
#include "game/scripts/LightsFlicker.h"
#include "game/scripts/TeleAnimation.h"
#include "game/scripts/Vegetation.h"
#include "game/scripts/CrystalMole.h"
#include "game/scripts/DeathBox.h"
#include "game/scripts/Rideables.h"
#include "game/scripts/TeleCharges.h"
#include "game/scripts/TeleportVFXHandler.h"
#include "game/scripts/Transitions.h"
#include "game/scripts/ZoomAndEmoji.h"
#include "tests/serialization/SceneTestSupport.h"

namespace Vantor::Testing {
namespace {

using Box = BoxCollider2DComponent;

// Base of all the tests here. A test makes its entities, runs Frames(1) so that the scripts start,
// then sends touches or changes PlayerStatus and looks at the result after more frames.
class ScriptScene : public SceneTest {
protected:
    // Tests that loop over cases call this again for each case, so it has to put back whatever a
    // case may have changed in the shared singletons, not just prepare a first run.
    void SetUp() override {
        SceneTest::SetUp();
        factory.LoadArchetypes();
        // The world keeps ownership of its systems. These raw pointers are fetched anew on each
        // SetUp.
        logic = world.GetSystem<LogicSystem>().get();
        camera = world.GetSystem<CameraSystem>().get();
        // Following starts switched on, so a test that finds it off knows that a script has taken
        // hold of the camera.
        camera->followEnabled = true;
        ControlledCharacter::Instance() = ControlledCharacter{};
        SoundRequests::Instance().Clear();
        LayerManager::Instance().Reset();
        world.Systems().nextLevelName.clear();
    }

    // A scripted entity at `position`, running `states` (Idle by default).
    Entity Scripted(AIType type, const StatsComponent& stats = {}, glm::vec2 position = {0.f, 0.f},
                    std::vector<AIState> states = {AIState::Idle}) {
        // Builds only what scripted objects have in common. A test adds sprites, fades, colliders
        // and the like after this call and before its first Frames, because a script looks for
        // what it needs when it starts.
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = {10.f, 10.f};
        world.AddComponent(entity, transform);
        LogicComponent logicComponent;
        logicComponent.aiType = type;
        logicComponent.states = std::move(states);
        world.AddComponent(entity, logicComponent);
        world.AddComponent(entity, stats);
        return entity;
    }

    // The character: named "Player", held still by a static body, steered by nobody.
    Entity MakeCharacter(glm::vec2 position = {1000.f, 1000.f}) {
        // Being named "Player" is not enough to count as the character: it is also entered in
        // ControlledCharacter, which is what pickups go by. A second call hands control to the new
        // entity.
        const Entity character = world.CreateEntity();
        world.GetHierarchyInfo(character).name = "Player";
        TransformComponent transform;
        transform.position = position;
        transform.scale = {20.f, 20.f};
        world.AddComponent(character, transform);
        RigidbodyComponent body;
        body.isStatic = true;
        body.invMass = 0.f;
        world.AddComponent(character, body);
        world.AddComponent(character, PlayerControllerComponent{});
        world.AddComponent(character, SpriteComponent{});
        ControlledCharacter::Instance().entity = character;
        return character;
    }

    void AddFade(Entity entity) {
        FadeComponent fade;
        // The fade starts at rest, so that FadingIn and FadingOut are both false until a script
        // starts one.
        fade.isFading = false;
        world.AddComponent(entity, fade);
    }

    // Whole frames as the loop runs them: the systems with one fixed step, then deletions.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Set before every frame, so each one advances by exactly one fixed step whatever a
            // system did to these values in the frame before.
            frameDelta = FIXED_DT;
            appState.frameSteps = 1;
            world.Systems().Update();
            // Deletions come after the update, so an entity that a script gives up is still there
            // during the frame and gone once Frames returns.
            world.ProcessEntityDeletions();
        }
    }
    // Rounds up to whole frames, so at least the time asked for goes by. Tests of a delay
    // therefore check a little before and a little after it instead of on the exact frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FIXED_DT))); }

    // What the collision system sends when `other` enters (or leaves) the trigger of `self`.
    void Touch(Entity self, Entity other, bool enter = true) {
        Box boxA, boxB;
        RigidbodyComponent bodyA, bodyB;
        TransformComponent transformA, transformB;
        CollisionInfo<Box> a{self, boxA, bodyA, transformA};
        CollisionInfo<Box> b{other, boxB, bodyB, transformB};
        if (enter)
            SendEvent(EntTriggerEnterEvent<Box, Box>(a, b), {LOGIC_SYSTEM});
        else
            SendEvent(EntTriggerExitEvent<Box, Box>(a, b), {LOGIC_SYSTEM});
    }
    void Leave(Entity self, Entity other) { Touch(self, other, false); }

    // Needs an entity that already runs a script of class T, which means after its first frame.
    // The result refers to the live script, so later frames show through it.
    template <typename T>
    T& Script(Entity entity) {
        T* script = logic->ScriptOf<T>(entity);
        EXPECT_NE(script, nullptr);
        return *script;
    }
    glm::vec2 PositionOf(Entity entity) { return world.GetComponent<TransformComponent>(entity).position; }
    FadeComponent& FadeOf(Entity entity) { return world.GetComponent<FadeComponent>(entity); }
    // With FadingOut this tells three states apart: a fade that is at rest makes both false, so a
    // false FadingIn does not by itself mean fading out.
    bool FadingIn(Entity entity) { return FadeOf(entity).isFading && FadeOf(entity).fadingIn; }
    bool FadingOut(Entity entity) { return FadeOf(entity).isFading && !FadeOf(entity).fadingIn; }

    LogicSystem* logic = nullptr;
    CameraSystem* camera = nullptr;
    PlayerStatus& status = PlayerStatus::Instance();
    CameraState& view = CameraState::Instance();
};

// ---- souls and checkpoints ------------------------------------------------------------------

TEST_F(ScriptScene, EnteringACheckpointTwiceLeavesTwoEqualCheckpoints) {
    const Entity character = MakeCharacter();
    const Entity checkpoint = Scripted(AIType::Checkpoint, {}, {120.f, -40.f});
    AddFade(checkpoint);
    Frames(1);
    Touch(checkpoint, character);
    EXPECT_TRUE(FadingOut(checkpoint));
    EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/soul_pickup.ogg");
    Leave(checkpoint, character);
    // Entering again adds a second, equal record. The list is not kept free of duplicates, so code
    // that reads it must cope with them.
    Touch(checkpoint, character);
    ASSERT_EQ(status.checkpoints.size(), 2u);
    EXPECT_EQ(status.checkpoints[0].position, glm::vec2(120.f, -40.f));
    EXPECT_EQ(status.checkpoints[1].position, status.checkpoints[0].position);
    EXPECT_EQ(status.checkpoints[1].levelName, status.checkpoints[0].levelName);
    EXPECT_TRUE(Script<Checkpoint>(checkpoint).reached);
}

TEST_F(ScriptScene, OnlyAControlledEntityPicksUpAndOnlyWhileTheGameRuns) {
    MakeCharacter();
    // An ordinary entity that ControlledCharacter does not name; its touch must have no effect
    // even though the game is running.
    const Entity stranger = Scripted(AIType::Static);
    const Entity checkpoint = Scripted(AIType::Checkpoint);
    AddFade(checkpoint);
    Frames(1);
    Touch(checkpoint, stranger);
    // The second touch comes from the right entity, so here the pause alone must hold it back.
    world.Systems().gameIsPaused = true;
    Touch(checkpoint, ControlledCharacter::Instance().entity);
    EXPECT_TRUE(status.checkpoints.empty());
    EXPECT_FALSE(FadeOf(checkpoint).isFading);
}

// A soul is collected the same way whether the character touches it or teleports through it
// (the teleport sends the same trigger and then collects through the soul system).
TEST_F(ScriptScene, ASoulIsCollectedAlikeByTouchAndByTeleport) {
    const Entity character = MakeCharacter();
    status.currentLevelIndex = 5;
    std::vector<Entity> souls;
    for (int i = 0; i < 2; ++i) {
        souls.push_back(Scripted(AIType::SoulCollectible, {}, {50.f * i, 0.f}));
        world.AddComponent(souls.back(), SoulComponent{});
        AddFade(souls.back());
    }
    // Must come after the souls are made and the level index is set: it records the souls that
    // exist at this moment under the current level.
    world.GetSystem<SoulSystem>()->RegisterLevelSouls();
    Frames(1);

    Touch(souls[0], character);
    Touch(souls[1], character);
    // The second soul is collected twice, by the trigger and by the direct call. Two recorded
    // sounds, not three, show that the repeat is ignored.
    world.GetSystem<SoulSystem>()->CollectSoul(souls[1]);
    for (Entity soul : souls) EXPECT_TRUE(FadingOut(soul));
    EXPECT_EQ(SoundRequests::Instance().Recorded().size(), 2u);
    // The fade is already running when this frame starts, yet the souls are removed within the
    // frame and their scripts go with them.
    Frames(1);
    EXPECT_EQ(status.CollectedSoulsInLevel(5), 2u);
    for (Entity soul : souls) EXPECT_FALSE(world.IsAlive(soul));
    EXPECT_EQ(logic->ScriptsOf(souls[0]), nullptr);
}

// ---- the death box ----------------------------------------------------------------------------

TEST_F(ScriptScene, ATriggerDeathBoxKillsAndRespawnsAtTheNearestCheckpointAfterTwoAndAHalfSeconds) {
    SceneManager::Instance().currentLevel = "Level 7.json";
    const Entity character = MakeCharacter({0.f, 0.f});
    // From the character at (0, 0) the checkpoint of level 2 is nearest, but it belongs to another
    // level. Of the two in level 7, (40, 10) is about 41 units away and (500, 0) is 500, so the
    // respawn must be at (40, 10).
    status.checkpoints = {{{500.f, 0.f}, "Level 7.json"}, {{40.f, 10.f}, "Level 7.json"}, {{1.f, 1.f}, "Level 2.json"}};
    const Entity hazard = Scripted(AIType::Death);
    Frames(1);
    // The touch itself must do all of this at once: mark the death, freeze the controls, let go of
    // the camera, move the character to its dead depth, play the sound and start the shake. No
    // frame runs before the checks.
    Touch(hazard, character);
    EXPECT_TRUE(status.isDead);
    EXPECT_GT(status.freezeTimer, 0.f);
    EXPECT_FALSE(camera->followEnabled);
    EXPECT_EQ(world.GetComponent<TransformComponent>(character).z, DeathBox::DEAD_DEPTH);
    EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/die3.ogg");
    EXPECT_GT(camera->shakeMagnitude, 0.f);

    // Checks at 2.4 s and again at about 2.6 s enclose the respawn delay of two and a half
    // seconds.
    Seconds(2.4f);
    EXPECT_TRUE(status.isDead);
    EXPECT_FALSE(camera->followEnabled);
    Seconds(0.2f);
    EXPECT_FALSE(status.isDead);
    EXPECT_TRUE(camera->followEnabled);
    EXPECT_LE(status.freezeTimer, 0.f);
    EXPECT_EQ(PositionOf(character), glm::vec2(40.f, 10.f));
    EXPECT_EQ(world.GetComponent<TransformComponent>(character).z, DeathBox::ALIVE_DEPTH);
}

TEST_F(ScriptScene, ADeathBoxIgnoresAnythingButTheCharacter) {
    MakeCharacter();
    const Entity walker = Scripted(AIType::Static);
    const Entity hazard = Scripted(AIType::Death);
    Frames(1);
    // The walker is a live entity with a script, but not the controlled one, so neither the
    // player's state nor the box's own may change.
    Touch(hazard, walker);
    EXPECT_FALSE(status.isDead);
    EXPECT_FALSE(Script<DeathBox>(hazard).dying);
}

// ---- teleport charges and after-images --------------------------------------------------------

TEST_F(ScriptScene, ThePipsFadeInAtLevelStartAndOutFiveSecondsLater) {
    MakeCharacter();
    std::vector<Entity> pips;
    for (AIType type : {AIType::UITeleCharge1, AIType::UITeleCharge2, AIType::UITeleCharge3}) {
        pips.push_back(Scripted(type));
        AddFade(pips.back());
    }
    // Two charges light the first two pips; the third fades out in the same frame.
    status.teleportCharges = 2.f;
    Frames(1);
    EXPECT_TRUE(FadingIn(pips[0]));
    EXPECT_TRUE(FadingIn(pips[1]));
    EXPECT_TRUE(FadingOut(pips[2]));
    // Stops the fades by hand, so any fade seen later must be a new one. None may start before the
    // five seconds are over, and then all three go out, the unlit third one included.
    for (Entity pip : pips) FadeOf(pip).isFading = false;
    Seconds(4.9f);
    for (Entity pip : pips) EXPECT_FALSE(FadeOf(pip).isFading);
    Seconds(0.2f);
    for (Entity pip : pips) EXPECT_TRUE(FadingOut(pip));

    // A teleport shows them again for 5 s.
    for (Entity pip : pips) FadeOf(pip).isFading = false;
    // The script is told of no teleport; the drop from 2 charges to 1 is what it notices.
    status.teleportCharges = 1.f;
    Frames(1);
    EXPECT_TRUE(FadingIn(pips[0]));
    EXPECT_TRUE(FadingOut(pips[1]));
}

TEST_F(ScriptScene, ATeleportMakesNineAfterImagesThatVanishNearTheCharacter) {
    const Entity character = MakeCharacter({300.f, 0.f});
    const Entity handler = Scripted(AIType::TeleportVFXHandler);
    Frames(1);
    // The way from x 0 to x 300 puts the first three images at 0, 100 and 200. The counter of 3
    // then gives three images in each of three frames.
    status.teleportOrigin = {0.f, 0.f};
    status.teleportCounter = 3;
    // Refers to the script's own list, so each reading gives the size at that moment, and the last
    // one shows it empty.
    const auto& images = Script<TeleportVFXHandler>(handler).images;
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        counts.push_back(images.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 6, 9}));
    // The first three were placed at the origin and at a third and two thirds of the way; they
    // have drifted towards the character since.
    for (Entity image : images) {
        EXPECT_GE(PositionOf(image).x, 0.f);
        EXPECT_LE(PositionOf(image).x, 300.f);
    }
    // By now every image has caught up with the character and been dropped, and the three counts
    // of the teleport have been used up.
    Seconds(3.f);
    EXPECT_TRUE(images.empty());
    EXPECT_EQ(status.teleportCounter, 0u);
    (void)character;
}

TEST_F(ScriptScene, AfterImagesGoAtOnceWhenTheCharacterDies) {
    MakeCharacter({300.f, 0.f});
    const Entity handler = Scripted(AIType::TeleportVFXHandler);
    status.teleportCounter = 1;
    Frames(1);
    ASSERT_EQ(Script<TeleportVFXHandler>(handler).images.size(), 3u);
    // A copy is needed here: the script empties its own list on death, and the entities must still
    // be known afterwards to check that they were deleted.
    const std::vector<Entity> made = Script<TeleportVFXHandler>(handler).images;
    status.isDead = true;
    Frames(1);
    EXPECT_TRUE(Script<TeleportVFXHandler>(handler).images.empty());
    for (Entity image : made) EXPECT_FALSE(world.IsAlive(image));
}

// ---- zoom and emoji triggers --------------------------------------------------------------------

TEST_F(ScriptScene, AZoomWithExitEnteredAndLeftBeforeItsNextFrameDoesNotZoom) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.zoomValue = 2.f;
    stats.zoomDuration = 0.5f;
    const Entity zoom = Scripted(AIType::ZoomTriggerWithExit, stats);
    Frames(1);
    // Enter and leave both arrive between two frames. The leave must cancel the enter, or the view
    // would zoom in with nobody left inside to undo it.
    Touch(zoom, character);
    Leave(zoom, character);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(view.zoom, 1.f);

    // The same trigger still works after the cancelled visit: staying inside for longer than the
    // half second takes the zoom to 2, and leaving brings it back to 1.
    Touch(zoom, character);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(view.zoom, 2.f);
    Leave(zoom, character);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(view.zoom, 1.f);
}

TEST_F(ScriptScene, AZoomTriggerRunsItsCountOfLegsOutAndBack) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.zoomValue = 3.f;
    stats.zoomDuration = 0.25f;
    stats.zoomCount = 2;
    const Entity zoom = Scripted(AIType::ZoomTrigger, stats);
    Frames(1);
    Touch(zoom, character);
    float highest = 1.f;
    int returns = 0;
    float previous = view.zoom;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        highest = std::max(highest, view.zoom);
        // Counts the frames in which the zoom arrives back at 1 from above. The comparison is
        // exact, so the script has to land on 1 and not merely come close.
        if (previous > 1.f && view.zoom == 1.f) ++returns;
        previous = view.zoom;
    }
    EXPECT_FLOAT_EQ(highest, 3.f);
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(Script<TriggerZoom>(zoom).legsLeft, 0);
    // Both legs are spent, so this touch must not start another one.
    Touch(zoom, character);
    Frames(10);
    EXPECT_FLOAT_EQ(view.zoom, 1.f);
}

// A duration of 0 reaches the target in one step instead of dividing by zero.
TEST_F(ScriptScene, AZoomOfNoDurationJumpsToItsTarget) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.zoomValue = 1.5f;
    stats.zoomCount = 1;
    const Entity zoom = Scripted(AIType::ZoomTrigger, stats);
    Frames(1);
    Touch(zoom, character);
    // One frame after the touch the zoom must already be at 1.5; the NaN check rules out a
    // division of zero by zero on the way.
    Frames(1);
    EXPECT_FLOAT_EQ(view.zoom, 1.5f);
    EXPECT_FALSE(std::isnan(view.zoom));
}

TEST_F(ScriptScene, ATriggerOnceEmojiAndZoomFiresOncePerRunEvenAcrossANewGame) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.zoomValue = 2.f;
    stats.zoomDuration = 0.1f;
    stats.zoomCount = 1;
    stats.emojiTextures = {"Smile.png", "Wink.png"};
    stats.emojiDelay = 0.5f;
    const Entity first = Scripted(AIType::TriggerEmojiAndZoom, stats);
    // The tag is given to the first trigger only. The second stays untagged and is still held back
    // later, because the flag in the status applies to both.
    world.GetHierarchyInfo(first).tag = "TriggerOnce";
    world.AddComponent(first, SpriteComponent{});
    const Entity second = Scripted(AIType::TriggerEmojiAndZoom, stats);
    Frames(1);
    Touch(first, character);
    EXPECT_TRUE(status.onceTriggerUsed);
    EXPECT_TRUE(status.abilitiesUnlocked);
    EXPECT_GT(status.freezeTimer, 0.f);
    // 0.15 s is past the zoom's 0.1 s, so the first texture is up. At half a second each, the
    // second is up at 0.65 s, and at 1.15 s the sprite is hidden and the controls are free again.
    Seconds(0.15f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Smile.png");
    Seconds(0.5f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Wink.png");
    Seconds(0.5f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).colour.a, 0.f);
    EXPECT_LE(status.freezeTimer, 0.f);

    // The reset takes back the unlocked abilities but keeps onceTriggerUsed, which is what makes
    // the trigger fire once per run of the program and not once per game.
    status.ResetStatus();
    // Sets the controlled character again, so the touch below comes from an entity that counts and
    // its refusal is down to the flag.
    ControlledCharacter::Instance().entity = character;
    EXPECT_TRUE(status.onceTriggerUsed);
    Touch(second, character);
    EXPECT_FALSE(Script<EmojiAndZoomScript>(second).started);
    EXPECT_FALSE(status.abilitiesUnlocked);
}

TEST_F(ScriptScene, AnEmojiScriptShowsItsTexturesInTurnThenHides) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.emojiTextures = {"A.png", "B.png"};
    stats.emojiDelay = 0.25f;
    const Entity emoji = Scripted(AIType::EmojiScript, stats);
    world.AddComponent(emoji, SpriteComponent{});
    Frames(1);
    Touch(emoji, character);
    auto& sprite = world.GetComponent<SpriteComponent>(emoji);
    Frames(1);
    EXPECT_EQ(sprite.texturePath, "Resources\\Assets\\A.png");
    EXPECT_EQ(sprite.colour.a, 1.f);
    // Each texture stays for 0.25 s: after one frame A is shown, 0.3 s later B, and after another
    // 0.3 s both have had their turn and the sprite is transparent.
    Seconds(0.3f);
    EXPECT_EQ(sprite.texturePath, "Resources\\Assets\\B.png");
    Seconds(0.3f);
    EXPECT_EQ(sprite.colour.a, 0.f);
    // The script plays once. A second touch must not bring the sprite back.
    Touch(emoji, character);
    Seconds(0.3f);
    EXPECT_EQ(sprite.colour.a, 0.f);
}

// ---- rideable creatures -------------------------------------------------------------------------

TEST_F(ScriptScene, ACoralBubbleOfTheCharactersOwnWorldCannotBeRidden) {
    const Entity character = MakeCharacter();
    world.AddComponent(character, ColliderComponent{});
    // The character is put on the "Light" layer. A bubble on the same layer must refuse the ride,
    // and one on "Dark" must accept it.
    world.GetComponent<ColliderComponent>(character).SetLayer("Light");
    StatsComponent stats;
    stats.waypoints = {{0.f, 0.f}, {100.f, 0.f}};
    stats.speed = 1.f;
    stats.sightRange = 5;
    const Entity same = Scripted(AIType::CoralElementBubble, stats, {}, {AIState::Patrol, AIState::Idle});
    const Entity other = Scripted(AIType::CoralElementBubble, stats, {}, {AIState::Patrol, AIState::Idle});
    // A copied collider keeps its layers only with a shape; set them in place instead.
    world.AddComponent(same, ColliderComponent{});
    world.AddComponent(other, ColliderComponent{});
    world.GetComponent<ColliderComponent>(same).SetLayer("Light");
    world.GetComponent<ColliderComponent>(other).SetLayer("Dark");
    Frames(1);
    Touch(same, character);
    // The refusal must be complete: no patrol started and no sound asked for, not just a bubble
    // that fails to move.
    EXPECT_FALSE(Script<CoralElementBubble>(same).stats->isPatrolling);
    EXPECT_TRUE(SoundRequests::Instance().Recorded().empty());
    Touch(other, character);
    EXPECT_TRUE(Script<CoralElementBubble>(other).stats->isPatrolling);
    Frames(10);
    EXPECT_EQ(PositionOf(same), glm::vec2(0.f, 0.f));
    EXPECT_GT(PositionOf(other).x, 0.f);
}

TEST_F(ScriptScene, ARideableCreatureWithOneWaypointStaysThere) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    // With a single waypoint, start and target are the same point. Normalising the zero distance
    // between them would give NaN, which is why the position is also checked for it.
    stats.waypoints = {{30.f, 40.f}};
    stats.speed = 2.f;
    stats.sightRange = 5;
    const Entity bubble = Scripted(AIType::CoralBubbleTransporter, stats, {}, {AIState::Patrol});
    const Entity beetle = Scripted(AIType::CrystalElementBeetle, stats, {}, {AIState::Patrol, AIState::Idle});
    Frames(1);
    Touch(bubble, character);
    Seconds(1.f);
    // The bubble was touched and the beetle was not, and both were made at the origin. Each must
    // still end up exactly on its one waypoint.
    for (Entity creature : {bubble, beetle}) {
        EXPECT_EQ(PositionOf(creature), glm::vec2(30.f, 40.f));
        EXPECT_FALSE(std::isnan(PositionOf(creature).x));
    }
}

TEST_F(ScriptScene, ABubbleTransporterCarriesToTheEndFadesOutAndReturnsHome) {
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.waypoints = {{0.f, 0.f}, {60.f, 0.f}};
    stats.speed = 1.f;  // 100 units per second
    stats.sightRange = 5;
    const Entity bubble = Scripted(AIType::CoralBubbleTransporter, stats, {}, {AIState::Patrol});
    world.AddComponent(bubble, SpriteComponent{});
    Frames(1);
    Touch(bubble, character);
    EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/bubblewaterdrop.ogg");
    // Sixty units at 100 units per second take 0.6 s, so the trip should just have ended; the
    // tolerance of 5 units allows for where the script stops.
    Seconds(0.6f);
    EXPECT_NEAR(PositionOf(bubble).x, 60.f, 5.f);
    EXPECT_TRUE(Script<CoralBubbleTransporter>(bubble).tripEnded);
    // One second into the fade the alpha is near 0.5, so the whole fade takes about two seconds.
    Seconds(1.f);
    EXPECT_NEAR(world.GetComponent<SpriteComponent>(bubble).colour.a, 0.5f, 0.05f);
    // At 2.1 s after the end of the trip the fade is over: the bubble is back at its first
    // waypoint, opaque again and no longer patrolling, ready for another ride.
    Seconds(1.1f);
    EXPECT_EQ(PositionOf(bubble), glm::vec2(0.f, 0.f));
    EXPECT_EQ(world.GetComponent<SpriteComponent>(bubble).colour.a, 1.f);
    EXPECT_FALSE(Script<CoralBubbleTransporter>(bubble).stats->isPatrolling);
}

// ---- the mole -------------------------------------------------------------------------------------

TEST_F(ScriptScene, AMolePlacesItsTwoHolesAtTheEndsOfItsTunnel) {
    MakeCharacter();
    StatsComponent stats;
    // The holes go to the first and the last of the three waypoints; the middle one, at (0, -50),
    // gets none.
    stats.waypoints = {{-100.f, 0.f}, {0.f, -50.f}, {200.f, 0.f}};
    const Entity mole = Scripted(AIType::CrystalMole, stats, {}, {AIState::Patrol});
    Frames(1);
    const CrystalMole& script = Script<CrystalMole>(mole);
    ASSERT_NE(script.holeA, NO_ENTITY);
    ASSERT_NE(script.holeB, NO_ENTITY);
    EXPECT_EQ(world.GetHierarchyInfo(script.holeA).name, "CaveMole");
    EXPECT_EQ(PositionOf(script.holeA), glm::vec2(-100.f, 0.f));
    EXPECT_EQ(PositionOf(script.holeB), glm::vec2(200.f, 0.f));
    // The negative y scale turns the first hole upside down. The second must not loop its clip, so
    // that it plays through once when it is set off.
    EXPECT_LT(world.GetComponent<TransformComponent>(script.holeA).scale.y, 0.f);
    EXPECT_FALSE(world.GetComponent<AnimationComponent>(script.holeB).looping);
    EXPECT_EQ(PositionOf(mole), glm::vec2(-100.f, 0.f));
}

// ---- transitions ----------------------------------------------------------------------------------

TEST_F(ScriptScene, ATransitionObjectLoadsItsLevelAfterTheFade) {
    // The target level has to exist as a file, or the object refuses it when it is made. A copy of
    // the empty level is enough.
    WriteFile(scratch.root / "Resources/Levels/Level 9.json", ReadFile(scratch.root / "Resources/Levels/Empty.json"));
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.transitionLevel = "Level 9.json";
    const Entity door = Scripted(AIType::Transition, stats);
    Frames(1);
    Touch(door, character);
    const Entity overlay = Script<TransitionObject>(door).overlay;
    ASSERT_NE(overlay, NO_ENTITY);
    // The touch only sets the name of the next level. The change itself is not asked for until the
    // overlay covers the screen, so transitionPending has to be false here.
    EXPECT_EQ(world.Systems().nextLevelName, "Level 9.json");
    EXPECT_FALSE(world.Systems().transitionPending);
    EXPECT_GT(status.freezeTimer, 0.f);
    // The overlay's alpha rises 3 per second: the change is asked for once it is opaque.
    int frames = 0;
    // The limit of 120 frames ends the loop if the change is never asked for; the ASSERT after it
    // then reports the failure.
    while (!world.Systems().transitionPending && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(world.Systems().transitionPending);
    // From alpha 0 at 3 per second the overlay needs a third of a second, so an earlier request
    // would mean that the level changed while still in view.
    EXPECT_GE(frames * FIXED_DT, 1.f / 3.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(overlay).colour.a, 1.f);
    EXPECT_FALSE(FadeOf(overlay).isFading);
    EXPECT_LE(status.freezeTimer, 0.f);
    // Asking is not loading: the old level is still current in this frame, and the new one is in
    // place within the next two.
    EXPECT_NE(scene.currentLevel, "Level 9.json");
    Frames(2);
    EXPECT_EQ(scene.currentLevel, "Level 9.json");
}

// A level name that leaves the levels folder or names no file is refused when the object is
// made; touching it then changes nothing.
TEST_F(ScriptScene, ATransitionToAnUnusableLevelIsRefused) {
    const Entity character = MakeCharacter();
    // One name that climbs out of the levels folder, one for a file that does not exist, and one
    // that is empty.
    for (const char* name : {"../Config.json", "Level 404.json", ""}) {
        StatsComponent stats;
        stats.transitionLevel = name;
        const Entity door = Scripted(AIType::Transition, stats);
        testing::internal::CaptureStderr();
        // The name is judged in the object's first frame and not at the touch, so the message has
        // to be captured around this call.
        Frames(1);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("transition"), std::string::npos) << name;
        Touch(door, character);
        EXPECT_EQ(Script<TransitionObject>(door).overlay, NO_ENTITY) << name;
        EXPECT_TRUE(world.Systems().nextLevelName.empty()) << name;
    }
}


// ---- real collisions reaching the death box ---------------------------------------------------

// An awake death box is solid: a walking character (awake box) only bumps into it, while a
// riding character, whose box is a trigger, sends it a trigger event and dies.
TEST_F(ScriptScene, AnAwakeDeathBoxSparesAWalkerButKillsARider) {
    struct Case {
        const char* name;
        ColliderState characterBox;
        bool dies;
    };
    for (const Case& c : {Case{"walker", AWAKE, false}, Case{"rider", TRIGGER, true}}) {
        // Starts each case in a fresh scene. Otherwise entities or a death from one case could
        // decide the result of the next.
        SetUp();
        const Entity character = MakeCharacter({0.f, 0.f});
        Box characterBox;
        characterBox.state = c.characterBox;
        world.AddComponent(character, characterBox);
        world.AddComponent(character, ColliderComponent{});
        const Entity hazard = Scripted(AIType::Death);
        // A box of 100 by 100 around the origin contains the character, which stands there with a
        // size of 20, so the two overlap from the start without any movement.
        world.GetComponent<TransformComponent>(hazard).scale = {100.f, 100.f};
        RigidbodyComponent body;
        body.isStatic = true;
        body.invMass = 0.f;
        world.AddComponent(hazard, body);
        world.AddComponent(hazard, Box{});
        world.AddComponent(hazard, ColliderComponent{});
        // No Touch is sent in this test: the event has to come from the collision system itself,
        // which is what makes the character's box state matter.
        Frames(2);
        EXPECT_EQ(status.isDead, c.dies) << c.name;
        EXPECT_EQ(Script<DeathBox>(hazard).dying, c.dies) << c.name;
    }
}

// ---- faults: a message once, and the object does nothing --------------------------------------

TEST_F(ScriptScene, ObjectsMissingWhatTheyNeedSayItOnceAndDoNothing) {
    struct Case {
        const char* name;
        AIType type;
        std::vector<glm::vec2> waypoints;
        const char* message;
    };
    // Each entry names an object and the one thing it is not given. The message is a part of the
    // expected text, so the full wording may say more.
    const std::vector<Case> cases = {
        {"transporter without waypoints", AIType::CoralBubbleTransporter, {}, "without waypoints"},
        {"element bubble without waypoints", AIType::CoralElementBubble, {}, "without waypoints"},
        {"beetle without waypoints", AIType::CrystalElementBeetle, {}, "without waypoints"},
        {"mole without waypoints", AIType::CrystalMole, {}, "without waypoints"},
        {"emoji script without textures", AIType::EmojiScript, {}, "no emoji textures"},
        {"emoji and zoom without textures", AIType::TriggerEmojiAndZoom, {}, "no emoji textures"},
    };
    for (const Case& c : cases) {
        SetUp();
        const Entity character = MakeCharacter();
        StatsComponent stats;
        stats.waypoints = c.waypoints;
        stats.speed = 1.f;
        // Placed away from the origin, so that a script which falls back to a default position of
        // (0, 0) would be caught as having moved the object.
        const Entity object =
            Scripted(c.type, stats, {7.f, 8.f}, {AIState::Patrol, AIState::Idle});
        world.AddComponent(object, SpriteComponent{});
        testing::internal::CaptureStderr();
        Frames(1);
        Touch(object, character);
        // Thirty more frames after the touch give a script that complains every frame the chance
        // to do so.
        Frames(30);
        const std::string messages = testing::internal::GetCapturedStderr();
        const auto first = messages.find(c.message);
        EXPECT_NE(first, std::string::npos) << c.name << ": " << messages;
        // Searches again from just after the first match; finding nothing means that the message
        // was printed exactly once.
        EXPECT_EQ(messages.find(c.message, first + 1), std::string::npos) << c.name;
        EXPECT_EQ(PositionOf(object), glm::vec2(7.f, 8.f)) << c.name;
        EXPECT_EQ(world.GetComponent<SpriteComponent>(object).colour.a, 1.f) << c.name;
        // An object that gives up must not have frozen the controls first, since nothing would
        // release them again.
        EXPECT_LE(status.freezeTimer, 0.f) << c.name;
    }
}

TEST_F(ScriptScene, AMoleOrAfterImageWithoutItsPrefabSaysSoOnce) {
    // The prefabs are removed before the first frame, when the scripts first ask for them. SetUp
    // loads them again for the next test.
    factory.archetypes.erase(CrystalMole::HOLE_PREFAB);
    factory.archetypes.erase("KaviTeleportVFX");
    MakeCharacter({300.f, 0.f});
    StatsComponent stats;
    stats.waypoints = {{0.f, 0.f}, {100.f, 0.f}};
    stats.speed = 1.f;
    stats.isPatrolling = true;
    const Entity mole = Scripted(AIType::CrystalMole, stats, {}, {AIState::Patrol});
    const Entity handler = Scripted(AIType::TeleportVFXHandler);
    // Three counts ask for after-images in several frames, so a message printed at each attempt
    // would show up more than once.
    status.teleportCounter = 3;
    testing::internal::CaptureStderr();
    Frames(5);
    const std::string messages = testing::internal::GetCapturedStderr();
    for (const char* prefab : {"\"CaveMole\"", "\"KaviTeleportVFX\""}) {
        const auto first = messages.find(prefab);
        EXPECT_NE(first, std::string::npos) << prefab << ": " << messages;
        EXPECT_EQ(messages.find(prefab, first + 1), std::string::npos) << prefab;
    }
    // Riding a mole that could not make its holes must neither move it nor leave the rider frozen.
    status.hitchhikeTarget = mole;
    Frames(60);
    EXPECT_EQ(PositionOf(mole), glm::vec2(0.f, 0.f));
    EXPECT_LE(status.freezeTimer, 0.f);
    EXPECT_TRUE(Script<TeleportVFXHandler>(handler).images.empty());
}

// ---- scenery and effects ----------------------------------------------------------------------------

TEST_F(ScriptScene, CollideFadesShowOrHideWhileTheCharacterIsInside) {
    struct Case {
        AIType type;
        bool inOnEntry;
    };
    // The two types are exact opposites: one fades in on entry and out on leaving, the other the
    // reverse, so a single flag describes both.
    for (const Case& c : {Case{AIType::AppearOnCollide, true}, Case{AIType::DisappearOnCollide, false}}) {
        SetUp();
        const Entity character = MakeCharacter();
        const Entity scenery = Scripted(c.type);
        AddFade(scenery);
        Frames(1);
        Touch(scenery, character);
        EXPECT_EQ(FadingIn(scenery), c.inOnEntry);
        EXPECT_EQ(FadingOut(scenery), !c.inOnEntry);
        Leave(scenery, character);
        EXPECT_EQ(FadingIn(scenery), !c.inOnEntry);
        EXPECT_EQ(FadingOut(scenery), c.inOnEntry);
    }
}

TEST_F(ScriptScene, EmittersFollowTheWorldTheTeleportFlashAndDeath) {
    struct Case {
        AIType type;
        bool light;
        bool dead;
        bool flash;
        bool active;
    };
    // The columns are light, dead, flash and the expected state. The rows show that ActivateOnSomi
    // runs in the dark but stops for the flash, and that the two death types need a death in their
    // own world: light for ActivateOnKaviDeath, dark for ActivateOnSomiDeath.
    const std::vector<Case> cases = {
        {AIType::ActivateOnKavi, false, false, false, false},  {AIType::ActivateOnSomi, false, false, false, true},
        {AIType::ActivateOnSomi, false, false, true, false},   {AIType::ActivateOnKaviDeath, true, true, false, true},
        {AIType::ActivateOnKaviDeath, false, true, false, false}, {AIType::ActivateOnSomiDeath, false, true, false, true},
        {AIType::ActivateOnSomiDeath, false, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        MakeCharacter();
        const Entity effect = Scripted(c.type);
        // A continuous emitter keeps its flag between steps (a one-shot one clears it on firing).
        ParticleEmitterComponent emitter;
        emitter.continuous = true;
        // Starts as the opposite of what is expected, so the case can pass only if the script
        // really sets the flag.
        emitter.emitterActive = !c.active;
        world.AddComponent(effect, emitter);
        Frames(1);
        status.isLight = c.light;
        status.isDead = c.dead;
        Frames(1);
        // The flash comes a frame after the world and the death are set, so the script has settled
        // on those before the flash can change its mind.
        status.teleportAnimPlaying = c.flash;
        Frames(1);
        EXPECT_EQ(world.GetComponent<ParticleEmitterComponent>(effect).emitterActive, c.active)
            << static_cast<int>(c.type) << " light " << c.light << " dead " << c.dead << " flash " << c.flash;
    }
}

TEST_F(ScriptScene, ATeleportFlashHidesTheCharacterAndHoldsTheCameraForATenthOfASecond) {
    const Entity character = MakeCharacter();
    const Entity marked = world.CreateEntity();
    const Entity plain = world.CreateEntity();
    // Of the two children, the one tagged "tele" has to stay visible during the flash and the
    // other has to be hidden with the character.
    world.GetHierarchyInfo(marked).tag = "tele";
    for (Entity child : {marked, plain}) {
        world.AddComponent(child, SpriteComponent{});
        world.GetHierarchyInfo(character).children.push_back(child);
    }
    const Entity flash = Scripted(AIType::TeleportAnimation);
    world.AddComponent(flash, SpriteComponent{});
    world.GetComponent<SpriteComponent>(flash).colour.a = 0.f;
    AnimationComponent animation;
    animation.isAnimating = false;
    world.AddComponent(flash, animation);
    Frames(1);
    // Spending a charge is the signal for the flash; no event is sent.
    status.teleportCharges -= 1.f;
    Frames(1);
    EXPECT_TRUE(status.teleportAnimPlaying);
    EXPECT_FALSE(camera->followEnabled);
    EXPECT_GT(status.freezeTimer, 0.f);
    // The character itself goes to half alpha, not to 0, while its plain child vanishes
    // completely.
    EXPECT_EQ(world.GetComponent<SpriteComponent>(character).colour.a, 0.5f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(plain).colour.a, 0.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(marked).colour.a, 1.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(flash).colour.a, 1.f);
    // After a tenth of a second the camera and the controls come back, although the flash has not
    // finished and the character is still hidden.
    Seconds(0.15f);
    EXPECT_TRUE(camera->followEnabled);
    EXPECT_LE(status.freezeTimer, 0.f);
    // Once the flash has ended and faded away the character shows again.
    world.GetComponent<AnimationComponent>(flash).isAnimating = false;
    world.GetComponent<SpriteComponent>(flash).colour.a = 0.f;
    Frames(1);
    EXPECT_FALSE(status.teleportAnimPlaying);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(character).colour.a, 1.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(plain).colour.a, 1.f);
}

// Walks through one full cycle of 5 s. The clip plays and stops with the box AWAKE; at about 2.5 s
// it plays again with the box as TRIGGER and stops; at about 5 s the first phase returns.
TEST_F(ScriptScene, AClamCyclesThroughItsFourPhases) {
    MakeCharacter();
    const Entity clam = Scripted(AIType::CoralClam);
    world.AddComponent(clam, Box{});
    AnimationComponent animation;
    animation.frames = 4;
    animation.looping = true;
    world.AddComponent(clam, animation);
    auto& box = world.GetComponent<Box>(clam);
    auto& clip = world.GetComponent<AnimationComponent>(clam);
    // The script prints to stdout as it runs. Capturing keeps that out of the test log and lets
    // the end of the test check that something was printed.
    testing::internal::CaptureStdout();
    // Long enough for the four frames of the clip to finish. The box state must not change when
    // the clip stops, only when the next one starts 2.05 s later.
    Seconds(0.45f);
    EXPECT_FALSE(clip.isAnimating);
    EXPECT_EQ(box.state, AWAKE);
    Seconds(2.05f);
    EXPECT_TRUE(clip.isAnimating);
    EXPECT_EQ(box.state, TRIGGER);
    Seconds(0.45f);
    EXPECT_FALSE(clip.isAnimating);
    EXPECT_EQ(box.state, TRIGGER);
    Seconds(2.05f);
    EXPECT_TRUE(clip.isAnimating);
    EXPECT_EQ(box.state, AWAKE);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(Script<CoralClam>(clam).phase, 0);
}

TEST_F(ScriptScene, AudioFadeRaisesTheChannelOverTenSeconds) {
    MakeCharacter();
    const Entity music = Scripted(AIType::AudioFade);
    AudioEmitterComponent emitter;
    emitter.sound.volume = 0.6f;
    world.AddComponent(music, emitter);
    testing::internal::CaptureStdout();
    // Half of the ten seconds gives half of the target volume: 0.3 of 0.6.
    Seconds(5.f);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(Script<AudioFade>(music).volume, 0.3f, 0.01f);
    // With a start position of 0, rfind can match at the very beginning only, so this checks that
    // the output starts with these words.
    EXPECT_EQ(printed.rfind("AUDIO VOLUME", 0), 0u);
    // Just past ten seconds in total. The volume must stop at the emitter's own 0.6 and not climb
    // further, and the emitter's setting must be unchanged.
    Seconds(5.1f);
    EXPECT_FLOAT_EQ(Script<AudioFade>(music).volume, 0.6f);
    EXPECT_FLOAT_EQ(world.GetComponent<AudioEmitterComponent>(music).sound.volume, 0.6f);
}

// Seeded draws make the flicker repeat exactly; "Health" 0 still gives a range (of 1).
TEST_F(ScriptScene, LightsFlickerRepeatsUnderTheSameSeedAndStaysInRange) {
    auto run = [this](std::int32_t health) {
        SetUp();
        // Seeded after SetUp, so random draws made while the scene is built cannot shift the
        // sequence that the lamp sees.
        Random::Instance().Seed(7);
        MakeCharacter();
        StatsComponent stats;
        stats.health = health;
        stats.speed = 10.f;
        const Entity lamp = Scripted(AIType::LightsFlicker, stats);
        world.AddComponent(lamp, LightComponent{});
        std::vector<float> seen;
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            const auto& light = world.GetComponent<LightComponent>(lamp);
            seen.push_back(light.ambientFactor);
            EXPECT_GE(light.ambientFactor, 0.f);
            // For a health of 0 the limit is max(0, 1), which is 1; the 0.01 leaves room for
            // rounding.
            EXPECT_LE(light.specularFactor, static_cast<float>(std::max(health, 1)) + 0.01f);
        }
        return seen;
    };
    const std::vector<float> first = run(0);
    EXPECT_EQ(first, run(0));
    // More than one distinct value must occur. A lamp that never changed would pass the comparison
    // of the two runs as well.
    EXPECT_NE(std::set<float>(first.begin(), first.end()).size(), 1u);
}

// ---- vegetation -----------------------------------------------------------------------------------

TEST_F(ScriptScene, ARiddenPillbugCurlsFallsAndGoesAtTheGround) {
    MakeCharacter();
    const Entity bug = Scripted(AIType::VegetationPillbug);
    RigidbodyComponent body;
    // The bug begins as a fixed body and must stay one until it is ridden; the check after the
    // first frame makes sure that the script has not released it early.
    body.isStatic = true;
    body.invMass = 0.f;
    world.AddComponent(bug, body);
    world.AddComponent(bug, SpriteComponent{});
    world.AddComponent(bug, AnimationComponent{});
    const Entity ground = Scripted(AIType::Static);
    world.GetHierarchyInfo(ground).tag = "Ground";
    Frames(1);
    EXPECT_TRUE(world.GetComponent<RigidbodyComponent>(bug).isStatic);
    // Being ridden is all that sets it off. In the next frame the body is released to fall, the
    // sprite changes to the curl, the clip ends at frame 4 and the controls freeze.
    status.hitchhikeTarget = bug;
    Frames(1);
    EXPECT_FALSE(world.GetComponent<RigidbodyComponent>(bug).isStatic);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(bug).texturePath, "Resources/Assets/VegetationPillbugCurl.png");
    EXPECT_EQ(world.GetComponent<AnimationComponent>(bug).finalFrame, 4);
    EXPECT_GT(status.freezeTimer, 0.f);

    Box boxA, boxB;
    RigidbodyComponent bodyA, bodyB;
    TransformComponent transformA, transformB;
    // Sent by hand as a solid collision, not through Touch, which sends trigger events. The other
    // entity has to carry the "Ground" tag.
    SendEvent(EntCollisionEnterEvent<Box, Box>({bug, boxA, bodyA, transformA}, {ground, boxB, bodyB, transformB}),
              {LOGIC_SYSTEM});
    Frames(1);
    EXPECT_FALSE(world.IsAlive(bug));
    // The freeze began with the ride, so the bug must lift it as it goes; once it is deleted, its
    // script can no longer do so.
    EXPECT_LE(status.freezeTimer, 0.f);
}

TEST_F(ScriptScene, TheRiddenCreatureBreaksABranchAndTheCameraHoldsTwoSeconds) {
    const Entity character = MakeCharacter();
    const Entity creature = Scripted(AIType::Static);
    const Entity branch = Scripted(AIType::VegetationBreakable);
    world.AddComponent(branch, Box{});
    RigidbodyComponent body;
    body.isStatic = true;
    world.AddComponent(branch, body);
    Frames(1);
    // Nobody is riding yet, and the character's own touch must leave the branch whole. What breaks
    // it is the entity in hitchhikeTarget.
    Touch(branch, character);
    EXPECT_FALSE(Script<VegetationBreakable>(branch).broken);
    status.hitchhikeTarget = creature;
    Touch(branch, creature);
    EXPECT_TRUE(Script<VegetationBreakable>(branch).broken);
    // Breaking lets the body move and puts the box to sleep, both within the touch itself.
    EXPECT_FALSE(world.GetComponent<RigidbodyComponent>(branch).isStatic);
    EXPECT_EQ(world.GetComponent<Box>(branch).state, ASLEEP);
    EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/woodbreak.ogg");
    EXPECT_FALSE(camera->followEnabled);
    // Checks at 1.9 s and at about 2.1 s enclose the two seconds for which the camera is held.
    Seconds(1.9f);
    EXPECT_FALSE(camera->followEnabled);
    Seconds(0.2f);
    EXPECT_TRUE(camera->followEnabled);
}

// ---- more rideables ------------------------------------------------------------------------------

TEST_F(ScriptScene, ABeetlePatrolsAloneAndSwitchesWorldAfterEachTrip) {
    MakeCharacter();
    StatsComponent stats;
    stats.waypoints = {{0.f, 0.f}, {50.f, 0.f}};
    stats.speed = 1.f;
    stats.sightRange = 5;
    const Entity beetle = Scripted(AIType::CrystalElementBeetle, stats, {}, {AIState::Patrol, AIState::Idle});
    world.AddComponent(beetle, ColliderComponent{});
    world.AddComponent(beetle, SpriteComponent{});
    Frames(1);
    const auto& collider = world.GetComponent<ColliderComponent>(beetle);
    // The layer ids serve as bit positions in the layer sets, hence the conversion to an unsigned
    // index.
    const auto light = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Light"));
    const auto dark = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Dark"));
    // It starts on "Dark" alone and collides with "Light" but not with its own layer. After the
    // trip the same three checks have to hold with the two layers swapped.
    EXPECT_EQ(collider.layer, LayerSet().set(dark));
    EXPECT_TRUE(collider.collidesWith.test(light));
    EXPECT_FALSE(collider.collidesWith.test(dark));
    // Fifty units at 100 units per second take half a second, so by 0.6 s it has arrived and begun
    // to wait.
    Seconds(0.6f);
    EXPECT_NEAR(PositionOf(beetle).x, 50.f, 5.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(beetle).texturePath, "Resources/Assets/CaveBugFly.png");
    // It waits 2 s at the end, then is home again in one frame.
    Seconds(1.8f);
    EXPECT_NEAR(PositionOf(beetle).x, 50.f, 5.f);
    int frames = 0;
    // The change of texture marks the frame of the return. The loop stops right there, so the
    // checks below show that position, layers and colour change in that same frame; 60 frames is
    // the limit.
    while (world.GetComponent<SpriteComponent>(beetle).texturePath != "Resources/Assets/CaveBugPush.png" && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(PositionOf(beetle), glm::vec2(0.f, 0.f));
    EXPECT_EQ(collider.layer, LayerSet().set(light));
    EXPECT_TRUE(collider.collidesWith.test(dark));
    EXPECT_FALSE(collider.collidesWith.test(light));
    EXPECT_NEAR(world.GetComponent<SpriteComponent>(beetle).colour.r, 249.f / 255.f, 1e-6f);
}

TEST_F(ScriptScene, AMoleRideFreezesDigsAndDropsTheRiderAtTheEnd) {
    MakeCharacter();
    StatsComponent stats;
    stats.waypoints = {{0.f, 0.f}, {200.f, 0.f}};
    stats.speed = 1.f;
    stats.isPatrolling = true;
    const Entity mole = Scripted(AIType::CrystalMole, stats, {}, {AIState::Patrol});
    Frames(1);
    const CrystalMole& script = Script<CrystalMole>(mole);
    // Set the way the controller does when the character takes a ride. The mole notices it in the
    // next frame, freezes the controls and starts the clip of the first hole.
    status.hitchhikeTarget = mole;
    Frames(1);
    EXPECT_TRUE(script.riding);
    EXPECT_GT(status.freezeTimer, 0.f);
    EXPECT_TRUE(world.GetComponent<AnimationComponent>(script.holeA).isAnimating);
    // For the first half second the mole digs and stays in place; half a second later it must be
    // on its way.
    Seconds(0.5f);
    EXPECT_EQ(PositionOf(mole), glm::vec2(0.f, 0.f));
    Seconds(0.5f);
    EXPECT_GT(PositionOf(mole).x, 0.f);
    // The tunnel of 200 units takes about 2 s at this speed, so 4 s more are ample for the ride to
    // end.
    Seconds(4.f);
    // The controller drops the rider; the mole, unridden, lets the controls go.
    EXPECT_FALSE(script.riding);
    EXPECT_EQ(status.hitchhikeTarget, NO_ENTITY);
    // The freeze is not lifted in the frame that ends the ride: the mole first has to see that
    // nobody rides it, which takes one more frame.
    Frames(1);
    EXPECT_LE(status.freezeTimer, 0.f);
    EXPECT_FALSE(std::isnan(PositionOf(mole).x));
}

// ---- the title screen -----------------------------------------------------------------------------

TEST_F(ScriptScene, AScreenTransitionMovesOnAfterItsTimeOnce) {
    WriteFile(scratch.root / "Resources/Levels/Level 9.json", ReadFile(scratch.root / "Resources/Levels/Empty.json"));
    StatsComponent stats;
    stats.transitionLevel = "Level 9.json";
    // For this type `health` holds the waiting time in whole seconds, so the checks fall at 0.9 s
    // and about 1.1 s. No character is made, since the change needs no touch.
    stats.health = 1;
    const Entity screen = Scripted(AIType::ScreenTransition, stats);
    Seconds(0.9f);
    EXPECT_FALSE(Script<TransitionScreen>(screen).started);
    EXPECT_TRUE(world.Systems().nextLevelName.empty());
    Seconds(0.2f);
    EXPECT_TRUE(Script<TransitionScreen>(screen).started);
    EXPECT_EQ(world.Systems().nextLevelName, "Level 9.json");
    // Emptied by hand so that a second request would be visible. A whole further second, as long
    // as the first wait, must leave it empty.
    world.Systems().nextLevelName.clear();
    Seconds(1.f);
    EXPECT_TRUE(world.Systems().nextLevelName.empty());
}

}  // namespace
}  // namespace Vantor::Testing
