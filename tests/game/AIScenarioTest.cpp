// The movers and the flower: patrols cycle their waypoints and wait at each, finders chase a
// near player, platforms change tint and world at every stop, flowers start the next platform.
#include <cmath>
#include <vector>

#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/scripts/FinderAI.h"
#include "game/scripts/PatrolAI.h"
#include "game/scripts/PlatformAI.h"
#include "game/scripts/TriggerAI.h"
#include "tests/support/ScenarioHarness.h"

namespace Vantor::Testing {
namespace {

Entity Mover(Scenario& s, AIType type, const char* name, StatsComponent stats,
             std::vector<AIState> states = {AIState::Patrol, AIState::Idle}) {
    // The start lies off the paths used below, so an entity still at (-999, -999) was not placed
    // on a waypoint. The finder cases set a position of their own.
    const Entity entity = s.Scripted(type, name, {-999.f, -999.f}, std::move(states), std::move(stats));
    s.Box(entity, AWAKE, false);
    return entity;
}

// Frames until the patrol's waypoint index changes (an arrival), at most `limit`.
int FramesToNextStop(Scenario& s, const PatrolAI& patrol, int limit = 1000) {
    // The patrol is the live script, so its index changes while the frames run. It moves on at the
    // moment of arrival; frames spent waiting at the previous stop are counted too.
    const std::size_t before = patrol.currentWaypoint;
    for (int frame = 1; frame <= limit; ++frame) {
        s.Frames(1);
        if (patrol.currentWaypoint != before) return frame;
    }
    // Not a frame count: callers that require more than 0 fail here instead of taking a stuck
    // patrol for an arrival.
    return -1;
}

const ScenarioCase PATROL_CASES[] = {
    {"OneWaypointIsPlacedOnItAndNeverMoves",
     [](Scenario& s) {
         // With a single waypoint there is no next stop to head for, so the index stays 0 for the
         // whole three seconds.
         const Entity guard = Mover(s, AIType::Patrol, "Guard", Scenario::Path({{5.f, 5.f}}));
         s.Seconds(3.f);
         EXPECT_EQ(s.Position(guard), glm::vec2(5.f, 5.f));
         EXPECT_EQ(s.Script<PatrolAI>(guard)->currentWaypoint, 0u);
     }},
    {"NoWaypointsLeaveItWhereItStands",
     [](Scenario& s) {
         const Entity guard = Mover(s, AIType::Patrol, "Guard", Scenario::Path({}));
         s.Seconds(1.f);
         EXPECT_EQ(s.Position(guard), glm::vec2(-999.f, -999.f));
     }},
    {"TwoWaypointsGoOutWaitFaceAndComeBack",
     [](Scenario& s) {
         const Entity guard = Mover(s, AIType::Patrol, "Guard", Scenario::Path({{0.f, 0.f}, {100.f, 0.f}}));
         s.Frames(1);
         const PatrolAI& patrol = *s.Script<PatrolAI>(guard);
         // The box was added as an ordinary body; by the first frame it is static. An inverse mass
         // of 0 stands for infinite mass, so collision impulses cannot push the mover off its
         // path.
         EXPECT_TRUE(Scenario::Get<RigidbodyComponent>(guard).isStatic);
         EXPECT_EQ(Scenario::Get<RigidbodyComponent>(guard).invMass, 0.f);
         EXPECT_NEAR(s.Position(guard).x, 100.f / 60.f, 1e-3f);  // placed on waypoint 0, then one step

         // 100 units at 100 units a second, arriving within 5 of the point.
         const int outward = FramesToNextStop(s, patrol);
         // One step is already done, at 100 / 60 = 1.67 units a frame. Step 57 reaches 95, exactly
         // 5 short of the point, which is 56 more frames; the tolerance of 1 covers rounding at
         // that limit.
         EXPECT_NEAR(outward, 56, 1);
         // The target has already switched to the next waypoint at the arrival, before the wait is
         // over.
         EXPECT_EQ(patrol.targets.front(), glm::vec2(0.f, 0.f));
         EXPECT_LT(Scenario::Get<TransformComponent>(guard).scale.x, 0.f);  // faces the way back
         const glm::vec2 stop = s.Position(guard);
         // 1.9 s falls inside the wait of 2 s and the further 0.2 s crosses its end, leaving about
         // 0.1 s of motion.
         s.Seconds(1.9f);
         EXPECT_EQ(s.Position(guard), stop);  // waits 2 s
         s.Seconds(0.2f);
         EXPECT_LT(s.Position(guard).x, stop.x);

         // Ten units of the way back are behind it.
         EXPECT_NEAR(FramesToNextStop(s, patrol), 50, 2);
         EXPECT_GT(Scenario::Get<TransformComponent>(guard).scale.x, 0.f);
         EXPECT_EQ(patrol.targets.front(), glm::vec2(100.f, 0.f));
     }},
    {"ThreeWaypointsCycleInOrder",
     [](Scenario& s) {
         const Entity guard =
             Mover(s, AIType::Patrol, "Guard", Scenario::Path({{0.f, 0.f}, {50.f, 0.f}, {50.f, 50.f}}, 1.f, 2));
         // This frame places the guard on waypoint 0 and sends it towards waypoint 1, so the
         // recorded order starts with 1. Four arrivals then give 2, 0, 1, 2, with the wrap after
         // the last point.
         s.Frames(1);
         const PatrolAI& patrol = *s.Script<PatrolAI>(guard);
         std::vector<std::size_t> order{patrol.currentWaypoint};
         for (int stop = 0; stop < 4; ++stop) {
             // ASSERT ends the case if no stop comes within the limit, so an unchanged index is
             // not recorded as an arrival.
             ASSERT_GT(FramesToNextStop(s, patrol), 0);
             order.push_back(patrol.currentWaypoint);
         }
         EXPECT_EQ(order, (std::vector<std::size_t>{1, 2, 0, 1, 2}));
     }},
    {"NotPatrollingStaysWhereItWasPlaced",
     [](Scenario& s) {
         // The last argument turns patrolling off. The placement on the first waypoint still
         // happens; it is the walk to the second that does not.
         const Entity guard =
             Mover(s, AIType::Patrol, "Guard", Scenario::Path({{10.f, 0.f}, {100.f, 0.f}}, 1.f, 5, false));
         s.Seconds(2.f);
         EXPECT_EQ(s.Position(guard), glm::vec2(10.f, 0.f));
     }},
    {"APausedGameHoldsThePatrol",
     [](Scenario& s) {
         const Entity guard = Mover(s, AIType::Patrol, "Guard", Scenario::Path({{0.f, 0.f}, {100.f, 0.f}}));
         // One frame first, so that the guard is under way. Unpaused, the 30 frames below would
         // carry it about 50 units.
         s.Frames(1);
         const glm::vec2 before = s.Position(guard);
         World().Systems().Mode().Pause();
         s.Frames(30);
         EXPECT_EQ(s.Position(guard), before);
     }},
    {"ZeroSpeedOrCoincidentPointsGiveNoNaN",
     [](Scenario& s) {
         // Two equal points give a direction of length zero, and dividing by that length would
         // give NaN. NaN equals nothing, itself included, so the position checks below would catch
         // it.
         const Entity still = Mover(s, AIType::Patrol, "Still", Scenario::Path({{0.f, 0.f}, {0.f, 0.f}}, 1.f, 0));
         // Here the points differ but the speed is 0: the guard has a direction and still must not
         // leave its first waypoint.
         const Entity slow = Mover(s, AIType::Patrol, "Slow", Scenario::Path({{0.f, 0.f}, {10.f, 0.f}}, 0.f, 1));
         s.Seconds(1.f);
         EXPECT_EQ(s.Position(still), glm::vec2(0.f, 0.f));
         EXPECT_EQ(s.Position(slow), glm::vec2(0.f, 0.f));
     }},
};
VANTOR_SCENARIOS(PatrolScenario, PATROL_CASES);

const ScenarioCase FINDER_CASES[] = {
    {"ChasesOnlyWithin200Units",
     [](Scenario& s) {
         // A finder gets no waypoints; its target comes from the player's position.
         const Entity near = Mover(s, AIType::Finder, "Near", Scenario::Path({}, 1.f), {AIState::Chase, AIState::Idle});
         Scenario::Get<TransformComponent>(near).position = {0.f, 0.f};
         const Entity player = s.Player({199.f, 0.f});
         s.Frames(1);
         EXPECT_GT(s.Position(near).x, 0.f);
         // Both are moved, as the finder has already left its place. The distance is now 500 - 300
         // = 200 exactly, which shows that the limit itself is excluded while 199 was inside.
         Scenario::Get<TransformComponent>(player).position = {500.f, 0.f};
         Scenario::Get<TransformComponent>(near).position = {300.f, 0.f};  // 200 away: not near
         s.Frames(5);
         EXPECT_EQ(s.Position(near), glm::vec2(300.f, 0.f));
         // Standing still is not enough: the target of the earlier chase must be dropped too.
         EXPECT_TRUE(s.Script<FinderAI>(near)->targets.empty());
     }},
    {"OnlyTheFirstPlayerIsACandidate",
     [](Scenario& s) {
         // Creation order matters. This player comes first and is 1000 units off; the second, only
         // 100 away, must not be picked in its place.
         s.Player({1000.f, 0.f});
         const Entity finder =
             Mover(s, AIType::Finder, "Bat", Scenario::Path({}, 1.f), {AIState::Chase, AIState::Idle});
         Scenario::Get<TransformComponent>(finder).position = {0.f, 0.f};
         s.Player({0.f, 100.f});
         s.Frames(5);
         EXPECT_EQ(s.Position(finder), glm::vec2(0.f, 0.f));
     }},
    {"FacesItsWayAndAnimatesOnlyWhileChasing",
     [](Scenario& s) {
         const Entity finder =
             Mover(s, AIType::Finder, "Bat", Scenario::Path({}, 1.f), {AIState::Chase, AIState::Idle});
         TransformComponent& transform = Scenario::Get<TransformComponent>(finder);
         transform.position = {0.f, 0.f};
         // The finder starts upside down, so the check of the vertical scale can tell a correction
         // from a value that was positive all along.
         transform.scale = {50.f, -50.f};
         World().AddComponent(finder, AnimationComponent{});
         // Up and to the left, about 141 units away and so within reach. The horizontal scale must
         // turn negative.
         const Entity player = s.Player({-100.f, 100.f});
         s.Frames(1);
         EXPECT_LT(transform.scale.x, 0.f);
         EXPECT_GT(transform.scale.y, 0.f);  // a moving body turns upright toward the target
         EXPECT_TRUE(Scenario::Get<AnimationComponent>(finder).looping);
         EXPECT_TRUE(Scenario::Get<AnimationComponent>(finder).isAnimating);
         // Out of reach, so the chase ends and the looping animation has to stop with it.
         Scenario::Get<TransformComponent>(player).position = {-1000.f, 0.f};
         s.Frames(1);
         EXPECT_FALSE(Scenario::Get<AnimationComponent>(finder).looping);
         EXPECT_FALSE(Scenario::Get<AnimationComponent>(finder).isAnimating);
     }},
    {"AStaticBodyKeepsItsVerticalScale",
     [](Scenario& s) {
         const Entity finder =
             Mover(s, AIType::Finder, "Bat", Scenario::Path({}, 1.f), {AIState::Chase, AIState::Idle});
         TransformComponent& transform = Scenario::Get<TransformComponent>(finder);
         transform.position = {0.f, 0.f};
         transform.scale = {50.f, -50.f};
         // The same upside-down start as in the case before, and a player in reach above; the
         // static body is what keeps the scale at -50.
         Scenario::Get<RigidbodyComponent>(finder).isStatic = true;
         s.Player({0.f, 100.f});
         s.Frames(1);
         EXPECT_EQ(transform.scale.y, -50.f);
     }},
    {"StandingOnThePlayerGivesNoNaN",
     [](Scenario& s) {
         // The distance to the player is 0, so normalising the direction would divide by zero. An
         // exact comparison fails on NaN as well as on a drift.
         const Entity finder =
             Mover(s, AIType::Finder, "Bat", Scenario::Path({}, 1.f), {AIState::Chase, AIState::Idle});
         Scenario::Get<TransformComponent>(finder).position = {7.f, 7.f};
         Scenario::Get<BoxCollider2DComponent>(finder).state = ASLEEP;  // no push from the overlap
         s.Player({7.f, 7.f});
         s.Frames(1);
         EXPECT_EQ(s.Position(finder), glm::vec2(7.f, 7.f));
     }},
};
VANTOR_SCENARIOS(FinderScenario, FINDER_CASES);

// A platform between (0, 0) and (0, 100) with a "Change" child that has an animation.
struct Platform {
    Entity body;
    Entity change;
};

Platform MakePlatform(Scenario& s, const std::vector<glm::vec2>& path) {
    Platform platform;
    platform.body = Mover(s, AIType::Platform, "Platform", Scenario::Path(path, 1.f, 5));
    World().AddComponent(platform.body, SpriteComponent{});
    platform.change = s.Object(PlatformAI::CHANGE_CHILD_NAME, {0.f, 0.f});
    World().AddComponent(platform.change, SpriteComponent{});
    AnimationComponent animation;
    // Switched off here, so an animation found running later was started by the script at a stop.
    animation.isAnimating = false;
    World().AddComponent(platform.change, animation);
    // The link is set on both sides by hand: the body lists the child and the child names its
    // parent. The script looks the child up by the name constant used above, so this must be done
    // before the first frame.
    World().GetHierarchyInfo(platform.body).children.push_back(platform.change);
    World().GetHierarchyInfo(platform.change).parent = platform.body;
    return platform;
}

// Turns a layer's id into its mask, for comparison with the collider's bits: id 0 gives 1, id 3
// gives 8. The layer has to exist.
std::uint32_t LayerBit(const char* name) { return 1u << LayerManager::Instance().GetLayerId(name); }

const ScenarioCase PLATFORM_CASES[] = {
    {"EachStopTintsPlaysTheChangeAndSwitchesTheLayer",
     [](Scenario& s) {
         // The platform needs a controlled character before it moves, as the last case of this
         // table shows. This one stands far off, so it does not touch the platform.
         s.Player({1000.f, 1000.f});
         const Platform platform = MakePlatform(s, {{0.f, 0.f}, {0.f, 100.f}});
         s.Frames(1);
         const PlatformAI& script = *s.Script<PlatformAI>(platform.body);
         const auto& collider = Scenario::Get<ColliderComponent>(platform.body);
         const auto& animation = Scenario::Get<AnimationComponent>(platform.change);

         // Arriving at waypoint 1, above waypoint 0: the next leg goes down, into the dark.
         ASSERT_GT(FramesToNextStop(s, script), 0);
         // The tint's target is set at the stop, while the sprite's own colour follows over time.
         EXPECT_EQ(glm::vec3(script.targetColor), PlatformAI::DARK_TINT);
         EXPECT_TRUE(script.colorChanging);
         EXPECT_TRUE(animation.isAnimating);
         EXPECT_TRUE(animation.notReversed);
         EXPECT_EQ(collider.layer.to_ulong(), 1u);  // still the default layer
         // The layer switches with a delay after the arrival, not at the stop itself: unchanged
         // after 0.5 s, switched after 0.8 s.
         s.Seconds(0.5f);
         EXPECT_EQ(collider.layer.to_ulong(), 1u);
         s.Seconds(0.3f);  // about 0.67 s after the arrival
         EXPECT_EQ(collider.layer.to_ulong(), LayerBit("Dark"));
         // A dark platform collides with the light layer and not with its own; at the other stop
         // the two change places.
         EXPECT_TRUE(collider.collidesWith.to_ulong() & LayerBit("Light"));
         EXPECT_FALSE(collider.collidesWith.to_ulong() & LayerBit("Dark"));
         s.Seconds(1.f);
         const glm::vec4 tint = Scenario::Get<SpriteComponent>(platform.body).colour;
         // The colour moves gradually towards its target, so it is compared within 0.01. The child
         // must carry exactly the same colour as the body.
         EXPECT_NEAR(tint.r, PlatformAI::DARK_TINT.r, 0.01f);
         EXPECT_NEAR(tint.g, PlatformAI::DARK_TINT.g, 0.01f);
         EXPECT_NEAR(tint.b, PlatformAI::DARK_TINT.b, 0.01f);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(platform.change).colour, tint);

         // Back at waypoint 0: the next leg goes up, into the light.
         ASSERT_GT(FramesToNextStop(s, script), 0);
         EXPECT_EQ(glm::vec3(script.targetColor), PlatformAI::LIGHT_TINT);
         // The same animation serves both ways: forwards into the dark, backwards into the light.
         EXPECT_FALSE(animation.notReversed);
         s.Seconds(0.8f);
         EXPECT_EQ(collider.layer.to_ulong(), LayerBit("Light"));
         EXPECT_TRUE(collider.collidesWith.to_ulong() & LayerBit("Dark"));
         EXPECT_FALSE(collider.collidesWith.to_ulong() & LayerBit("Light"));
     }},
    {"WithoutLightAndDarkLayersTheColliderStays",
     [](Scenario& s) {
         // Only one of the two layers is removed, and that is enough to leave the collider on its
         // default layer.
         LayerManager::Instance().RemoveLayer(static_cast<std::uint32_t>(LayerManager::Instance().GetLayerId("Dark")));
         s.Player({1000.f, 1000.f});
         const Platform platform = MakePlatform(s, {{0.f, 0.f}, {0.f, 100.f}});
         s.Seconds(2.5f);
         EXPECT_EQ(Scenario::Get<ColliderComponent>(platform.body).layer.to_ulong(), 1u);
     }},
    {"OneWaypointNeverTintsNorSwitches",
     [](Scenario& s) {
         // With one waypoint there is no further leg whose direction could choose a tint, so no
         // change may begin.
         s.Player({1000.f, 1000.f});
         const Platform platform = MakePlatform(s, {{0.f, 0.f}});
         s.Seconds(3.f);
         EXPECT_FALSE(s.Script<PlatformAI>(platform.body)->colorChanging);
         EXPECT_EQ(Scenario::Get<ColliderComponent>(platform.body).layer.to_ulong(), 1u);
     }},
    {"WithoutAControlledCharacterItWaits",
     [](Scenario& s) {
         // No player is made in this case. The platform is still placed on its first waypoint but
         // does not set out.
         const Platform platform = MakePlatform(s, {{0.f, 0.f}, {0.f, 100.f}});
         s.Seconds(1.f);
         EXPECT_EQ(s.Position(platform.body), glm::vec2(0.f, 0.f));
     }},
};
VANTOR_SCENARIOS(PlatformScenario, PLATFORM_CASES);

Entity Flower(Scenario& s, const char* name) {
    StatsComponent stats;
    stats.isPatrolling = true;  // a flower is never itself the next platform
    const Entity flower = s.Scripted(AIType::Trigger, name, {0.f, 0.f}, {AIState::Idle}, stats);
    s.Box(flower, TRIGGER);
    World().AddComponent(flower, SpriteComponent{});
    AnimationComponent animation;
    // Looping and frame 3 are values that closing the flower must change; with a fresh animation
    // the reset could not be seen.
    animation.looping = true;
    animation.currentFrame = 3;
    World().AddComponent(flower, animation);
    return flower;
}

const ScenarioCase FLOWER_CASES[] = {
    {"ATouchedFlowerStartsTheNextWaitingPlatformOnce",
     [](Scenario& s) {
         // The menus are made before the level: a button with stats that are not patrolling
         // comes first in entity order and must be passed over.
         const Entity button = s.Scripted(AIType::UIHoverOverButton, "Resume", {0.f, 0.f});
         // Both wait with patrolling off. The first one made is the first one started, so their
         // order here decides which platform each touch reaches.
         const Entity first = Mover(s, AIType::Patrol, "First", Scenario::Path({{0.f, 0.f}, {0.f, 50.f}}, 1.f, 5, false));
         const Entity second = Mover(s, AIType::Patrol, "Second", Scenario::Path({{0.f, 0.f}, {0.f, 50.f}}, 1.f, 5, false));
         const Entity flowerA = Flower(s, "FlowerA");
         const Entity flowerB = Flower(s, "FlowerB");
         const Entity player = s.Player({500.f, 500.f});
         s.Frames(1);

         // A value the script would not set, so the check of the delay below proves that the touch
         // wrote it.
         s.Status().teleportDelay = -1.f;
         // The contact is delivered directly; the player stays at (500, 500), so no overlap adds
         // contacts of its own.
         s.Contact(flowerA, player, EV_COLLISION_ENTER);
         EXPECT_FALSE(Scenario::Get<StatsComponent>(button).isPatrolling);
         EXPECT_TRUE(Scenario::Get<StatsComponent>(first).isPatrolling);
         // The running script must see the change through its own stats pointer, not just the
         // component looked up from outside.
         EXPECT_TRUE(s.Script<PatrolAI>(first)->stats->isPatrolling);
         // Mover made this box AWAKE, so TRIGGER shows that its state has changed as well.
         EXPECT_EQ(Scenario::Get<BoxCollider2DComponent>(first).state, TRIGGER);
         EXPECT_FALSE(Scenario::Get<StatsComponent>(second).isPatrolling);
         EXPECT_TRUE(s.Script<TriggerAI>(flowerA)->triggered);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(flowerA).texturePath, TriggerAI::CLOSED_TEXTURE);
         EXPECT_EQ(Scenario::Get<AnimationComponent>(flowerA).currentFrame, 0);
         EXPECT_FALSE(Scenario::Get<AnimationComponent>(flowerA).looping);
         EXPECT_FLOAT_EQ(s.Status().teleportDelay, ScriptComponent::TRIGGER_TELEPORT_DELAY);

         // The second touch of the same flower does nothing, as its triggered flag is set;
         // otherwise it would start the second platform.
         s.Contact(flowerA, player, EV_COLLISION_ENTER);
         EXPECT_FALSE(Scenario::Get<StatsComponent>(second).isPatrolling);
         // A new flower passes over the first platform, which is already patrolling, and takes the
         // next one that waits.
         s.Contact(flowerB, player, EV_COLLISION_ENTER);
         EXPECT_TRUE(Scenario::Get<StatsComponent>(second).isPatrolling);
         s.Frames(10);
         EXPECT_GT(s.Position(second).y, 0.f);
     }},
    {"OnlyThePlayerWhilePlayingTouchesIt",
     [](Scenario& s) {
         const Entity platform =
             Mover(s, AIType::Patrol, "First", Scenario::Path({{0.f, 0.f}, {0.f, 50.f}}, 1.f, 5, false));
         const Entity flower = Flower(s, "Flower");
         const Entity rock = s.Object("Rock", {0.f, 0.f});
         s.Box(rock);
         const Entity player = s.Player({500.f, 500.f});
         s.Frames(1);
         // The two contacts fail for different reasons: the rock touches while the game is playing
         // but is not the player, and the player touches while it is paused. Pausing before the
         // first would leave the rule about the toucher untested.
         s.Contact(flower, rock, EV_COLLISION_ENTER);
         World().Systems().Mode().Pause();
         s.Contact(flower, player, EV_COLLISION_ENTER);
         EXPECT_FALSE(Scenario::Get<StatsComponent>(platform).isPatrolling);
         EXPECT_FALSE(s.Script<TriggerAI>(flower)->triggered);
     }},
};
VANTOR_SCENARIOS(FlowerScenario, FLOWER_CASES);

}  // namespace
}  // namespace Vantor::Testing
