// The scripted level objects, played through the real systems: each case builds a small
// scene in code, runs whole frames at the fixed step and sends touches as the collision
// system does (trigger events to the logic system).
#include <gtest/gtest.h>

#include <cmath>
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
#include "game/scripts/Collectibles.h"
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

class ScriptScene : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        factory.LoadArchetypes();
        logic = world.GetSystem<LogicSystem>().get();
        camera = world.GetSystem<CameraSystem>().get();
        camera->followEnabled = true;
        ControlledCharacter::Instance() = ControlledCharacter{};
        SoundRequests::Instance().Clear();
        LayerManager::Instance().Reset();
        world.Systems().nextLevelName.clear();
    }

    // A scripted entity at `position`, running `states` (Idle by default).
    Entity Scripted(AIType type, const StatsComponent& stats = {}, glm::vec2 position = {0.f, 0.f},
                    std::vector<AIState> states = {AIState::Idle}) {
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
        fade.isFading = false;
        world.AddComponent(entity, fade);
    }

    // Whole frames as the loop runs them: the systems with one fixed step, then deletions.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            frameDelta = FIXED_DT;
            appState.frameSteps = 1;
            world.Systems().Update();
            world.ProcessEntityDeletions();
        }
    }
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

    template <typename T>
    T& Script(Entity entity) {
        T* script = logic->ScriptOf<T>(entity);
        EXPECT_NE(script, nullptr);
        return *script;
    }
    glm::vec2 PositionOf(Entity entity) { return world.GetComponent<TransformComponent>(entity).position; }
    FadeComponent& FadeOf(Entity entity) { return world.GetComponent<FadeComponent>(entity); }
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
    Touch(checkpoint, character);
    ASSERT_EQ(status.checkpoints.size(), 2u);
    EXPECT_EQ(status.checkpoints[0].position, glm::vec2(120.f, -40.f));
    EXPECT_EQ(status.checkpoints[1].position, status.checkpoints[0].position);
    EXPECT_EQ(status.checkpoints[1].levelName, status.checkpoints[0].levelName);
    EXPECT_TRUE(Script<Checkpoint>(checkpoint).reached);
}

TEST_F(ScriptScene, OnlyAControlledEntityPicksUpAndOnlyWhileTheGameRuns) {
    MakeCharacter();
    const Entity stranger = Scripted(AIType::Static);
    const Entity checkpoint = Scripted(AIType::Checkpoint);
    AddFade(checkpoint);
    Frames(1);
    Touch(checkpoint, stranger);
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
    world.GetSystem<SoulSystem>()->RegisterLevelSouls();
    Frames(1);

    Touch(souls[0], character);
    Touch(souls[1], character);
    world.GetSystem<SoulSystem>()->CollectSoul(souls[1]);
    for (Entity soul : souls) EXPECT_TRUE(FadingOut(soul));
    EXPECT_EQ(SoundRequests::Instance().Recorded().size(), 2u);
    Frames(1);
    EXPECT_EQ(status.CollectedSoulsInLevel(5), 2u);
    for (Entity soul : souls) EXPECT_FALSE(world.IsAlive(soul));
    EXPECT_EQ(logic->ScriptsOf(souls[0]), nullptr);
}

// ---- the death box ----------------------------------------------------------------------------

TEST_F(ScriptScene, ATriggerDeathBoxKillsAndRespawnsAtTheNearestCheckpointAfterTwoAndAHalfSeconds) {
    SceneManager::Instance().currentLevel = "Level 7.json";
    const Entity character = MakeCharacter({0.f, 0.f});
    status.checkpoints = {{{500.f, 0.f}, "Level 7.json"}, {{40.f, 10.f}, "Level 7.json"}, {{1.f, 1.f}, "Level 2.json"}};
    const Entity hazard = Scripted(AIType::Death);
    Frames(1);
    Touch(hazard, character);
    EXPECT_TRUE(status.isDead);
    EXPECT_GT(status.freezeTimer, 0.f);
    EXPECT_FALSE(camera->followEnabled);
    EXPECT_EQ(world.GetComponent<TransformComponent>(character).z, DeathBox::DEAD_DEPTH);
    EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/die3.ogg");
    EXPECT_GT(camera->shakeMagnitude, 0.f);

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
    status.teleportCharges = 2.f;
    Frames(1);
    EXPECT_TRUE(FadingIn(pips[0]));
    EXPECT_TRUE(FadingIn(pips[1]));
    EXPECT_TRUE(FadingOut(pips[2]));
    for (Entity pip : pips) FadeOf(pip).isFading = false;
    Seconds(4.9f);
    for (Entity pip : pips) EXPECT_FALSE(FadeOf(pip).isFading);
    Seconds(0.2f);
    for (Entity pip : pips) EXPECT_TRUE(FadingOut(pip));

    // A teleport shows them again for 5 s.
    for (Entity pip : pips) FadeOf(pip).isFading = false;
    status.teleportCharges = 1.f;
    Frames(1);
    EXPECT_TRUE(FadingIn(pips[0]));
    EXPECT_TRUE(FadingOut(pips[1]));
}

TEST_F(ScriptScene, ATeleportMakesNineAfterImagesThatVanishNearTheCharacter) {
    const Entity character = MakeCharacter({300.f, 0.f});
    const Entity handler = Scripted(AIType::TeleportVFXHandler);
    Frames(1);
    status.teleportOrigin = {0.f, 0.f};
    status.teleportCounter = 3;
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
    Touch(zoom, character);
    Leave(zoom, character);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(view.zoom, 1.f);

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
        if (previous > 1.f && view.zoom == 1.f) ++returns;
        previous = view.zoom;
    }
    EXPECT_FLOAT_EQ(highest, 3.f);
    EXPECT_EQ(returns, 2);
    EXPECT_EQ(Script<TriggerZoom>(zoom).legsLeft, 0);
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
    world.GetHierarchyInfo(first).tag = "TriggerOnce";
    world.AddComponent(first, SpriteComponent{});
    const Entity second = Scripted(AIType::TriggerEmojiAndZoom, stats);
    Frames(1);
    Touch(first, character);
    EXPECT_TRUE(status.onceTriggerUsed);
    EXPECT_TRUE(status.abilitiesUnlocked);
    EXPECT_GT(status.freezeTimer, 0.f);
    Seconds(0.15f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Smile.png");
    Seconds(0.5f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Wink.png");
    Seconds(0.5f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).colour.a, 0.f);
    EXPECT_LE(status.freezeTimer, 0.f);

    status.ResetStatus();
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
    Seconds(0.3f);
    EXPECT_EQ(sprite.texturePath, "Resources\\Assets\\B.png");
    Seconds(0.3f);
    EXPECT_EQ(sprite.colour.a, 0.f);
    Touch(emoji, character);
    Seconds(0.3f);
    EXPECT_EQ(sprite.colour.a, 0.f);
}

// ---- rideable creatures -------------------------------------------------------------------------

TEST_F(ScriptScene, ACoralBubbleOfTheCharactersOwnWorldCannotBeRidden) {
    const Entity character = MakeCharacter();
    world.AddComponent(character, ColliderComponent{});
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
    stats.waypoints = {{30.f, 40.f}};
    stats.speed = 2.f;
    stats.sightRange = 5;
    const Entity bubble = Scripted(AIType::CoralBubbleTransporter, stats, {}, {AIState::Patrol});
    const Entity beetle = Scripted(AIType::CrystalElementBeetle, stats, {}, {AIState::Patrol, AIState::Idle});
    Frames(1);
    Touch(bubble, character);
    Seconds(1.f);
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
    Seconds(0.6f);
    EXPECT_NEAR(PositionOf(bubble).x, 60.f, 5.f);
    EXPECT_TRUE(Script<CoralBubbleTransporter>(bubble).tripEnded);
    Seconds(1.f);
    EXPECT_NEAR(world.GetComponent<SpriteComponent>(bubble).colour.a, 0.5f, 0.05f);
    Seconds(1.1f);
    EXPECT_EQ(PositionOf(bubble), glm::vec2(0.f, 0.f));
    EXPECT_EQ(world.GetComponent<SpriteComponent>(bubble).colour.a, 1.f);
    EXPECT_FALSE(Script<CoralBubbleTransporter>(bubble).stats->isPatrolling);
}

// ---- the mole -------------------------------------------------------------------------------------

TEST_F(ScriptScene, AMolePlacesItsTwoHolesAtTheEndsOfItsTunnel) {
    MakeCharacter();
    StatsComponent stats;
    stats.waypoints = {{-100.f, 0.f}, {0.f, -50.f}, {200.f, 0.f}};
    const Entity mole = Scripted(AIType::CrystalMole, stats, {}, {AIState::Patrol});
    Frames(1);
    const CrystalMole& script = Script<CrystalMole>(mole);
    ASSERT_NE(script.holeA, NO_ENTITY);
    ASSERT_NE(script.holeB, NO_ENTITY);
    EXPECT_EQ(world.GetHierarchyInfo(script.holeA).name, "CaveMole");
    EXPECT_EQ(PositionOf(script.holeA), glm::vec2(-100.f, 0.f));
    EXPECT_EQ(PositionOf(script.holeB), glm::vec2(200.f, 0.f));
    EXPECT_LT(world.GetComponent<TransformComponent>(script.holeA).scale.y, 0.f);
    EXPECT_FALSE(world.GetComponent<AnimationComponent>(script.holeB).looping);
    EXPECT_EQ(PositionOf(mole), glm::vec2(-100.f, 0.f));
}

// ---- transitions ----------------------------------------------------------------------------------

TEST_F(ScriptScene, ATransitionObjectLoadsItsLevelAfterTheFade) {
    WriteFile(scratch.root / "Resources/Levels/Level 9.json", ReadFile(scratch.root / "Resources/Levels" / "Level 1.json"));
    const Entity character = MakeCharacter();
    StatsComponent stats;
    stats.transitionLevel = "Level 9.json";
    const Entity door = Scripted(AIType::Transition, stats);
    Frames(1);
    Touch(door, character);
    const Entity overlay = Script<TransitionObject>(door).overlay;
    ASSERT_NE(overlay, NO_ENTITY);
    EXPECT_EQ(world.Systems().nextLevelName, "Level 9.json");
    EXPECT_FALSE(world.Systems().transitionPending);
    EXPECT_GT(status.freezeTimer, 0.f);
    // The overlay's alpha rises 3 per second: the change is asked for once it is opaque.
    int frames = 0;
    while (!world.Systems().transitionPending && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(world.Systems().transitionPending);
    EXPECT_GE(frames * FIXED_DT, 1.f / 3.f);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(overlay).colour.a, 1.f);
    EXPECT_FALSE(FadeOf(overlay).isFading);
    EXPECT_LE(status.freezeTimer, 0.f);
    EXPECT_NE(scene.currentLevel, "Level 9.json");
    Frames(2);
    EXPECT_EQ(scene.currentLevel, "Level 9.json");
}

// A level name that leaves the levels folder or names no file is refused when the object is
// made; touching it then changes nothing.
TEST_F(ScriptScene, ATransitionToAnUnusableLevelIsRefused) {
    const Entity character = MakeCharacter();
    for (const char* name : {"../Config.json", "Level 404.json", ""}) {
        StatsComponent stats;
        stats.transitionLevel = name;
        const Entity door = Scripted(AIType::Transition, stats);
        testing::internal::CaptureStderr();
        Frames(1);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("transition"), std::string::npos) << name;
        Touch(door, character);
        EXPECT_EQ(Script<TransitionObject>(door).overlay, NO_ENTITY) << name;
        EXPECT_TRUE(world.Systems().nextLevelName.empty()) << name;
    }
}

}  // namespace
}  // namespace Vantor::Testing
