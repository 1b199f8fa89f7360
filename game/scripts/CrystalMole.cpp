/*
 * Construction puts the mole at its first waypoint and makes both holes; the patrol code runs only
 * if that succeeded. Each patrol update then plays the first hole for a rider, ends a ride whose
 * time is up, rearms finished holes, picks a target and moves. Whether the mole is ridden is read
 * from the player status, while the ride timer and the holes' ready flags carry the state between
 * updates.
 */
#include "CrystalMole.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
constexpr float MUTED = 0.f;
constexpr float AUDIBLE = 1.f;
// Not a frame number: it tells Play to go on from the frame the hole is showing.
constexpr std::int32_t KEEP_FRAME = -1;
}  // namespace

CrystalMole::CrystalMole(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    // A virtual call during construction runs this class's own version, even for an object of a
    // derived class.
    AIInit();
}

void CrystalMole::AIInit() {
    path = stats->waypoints;
    if (path.empty()) {
        Scripts::Report("entity " + std::to_string(entity) + " is a mole without waypoints; it stays still");
        return;
    }
    Scripts::SetPosition(entity, path[0]);
    // With a single waypoint the target is the starting point itself.
    targets.push_back(path.size() > 1 ? path[1] : path[0]);
    Scripts::SetStatic(entity, true);
    Scripts::SetEmitterVolume(entity, MUTED);
    holeA = MakeHole(path[0]);
    holeB = MakeHole(path.back());
    if (holeA == NO_ENTITY || holeB == NO_ENTITY) {
        Scripts::Report(std::string("the prefab \"") + HOLE_PREFAB + "\" cannot be made; the mole of entity " +
                        std::to_string(entity) + " stays still");
        return;
    }
    World().GetComponent<TransformComponent>(holeA).scale.y *= -1.f;
    if (AnimationComponent* a = HoleAnimation(holeA)) {
        a->looping = false;
        a->finalFrame = 0;
    }
    if (AnimationComponent* b = HoleAnimation(holeB)) b->looping = false;
    // Set last, so each early return above leaves the mole inactive.
    usable = true;
}

Entity CrystalMole::MakeHole(glm::vec2 position) {
    const Entity hole = SceneManager::Instance().objectFactory.InstantiateArchetype(HOLE_PREFAB, true, false);
    // A hole without a transform counts as not made, which lets AIInit flip the first hole's scale
    // without a check.
    if (hole == NO_ENTITY || !World().HasComponent<TransformComponent>(hole)) return NO_ENTITY;
    Scripts::SetPosition(hole, position);
    return hole;
}

AnimationComponent* CrystalMole::HoleAnimation(Entity hole) const {
    // The animation is looked up on each call, so a hole that has since been deleted gives null
    // and is skipped.
    if (!Scripts::Exists(hole) || !World().HasComponent<AnimationComponent>(hole)) return nullptr;
    return &World().GetComponent<AnimationComponent>(hole);
}

void CrystalMole::AISetActiveStates() {
    if (!usable || !GameIsPlaying()) return;
    SetActive(AIState::Patrol);
    SetActive(AIState::Idle);
}

void CrystalMole::AIPatrolUpdate() {
    if (!usable) return;
    const bool ridden = PlayerStatus::Instance().HitchhikeTarget() == entity;
    // riding is set further down, in FollowRider, so the update that starts a ride adds no time.
    if (riding) rideTime += Scripts::ScaledDelta();
    if (holeAReady && ridden) {
        if (AnimationComponent* a = HoleAnimation(holeA)) Play(holeA, true, KEEP_FRAME, a->frames);
        // Keeps the opening from being started again until RearmHoles sees that the hole has
        // reached its final frame.
        holeAReady = false;
    }
    if (!stats->isPatrolling) return;
    // This comes before FollowRider, which asks for the hitchhike target again and so acts on the
    // ended ride in the same update.
    if (rideTime > RIDE_TIME && wasRidden && ridden) EndRide();
    RearmHoles();
    if (!FollowRider()) return;
    EcsWorld& world = World();
    // Until 0.6 s of the ride have passed the mole neither moves nor is heard.
    if (rideTime > DIG_DELAY && world.HasComponent<TransformComponent>(entity)) {
        StepToward(world.GetComponent<TransformComponent>(entity).position, targets.front());
        Scripts::SetEmitterVolume(entity, AUDIBLE);
    }
    Scripts::MarkChildrenDirty(entity);
}

void CrystalMole::EndRide() {
    Scripts::StartHitchhike(NO_ENTITY);
    // wasRidden is left set on purpose: FollowRider needs it to know that the frozen controls are
    // this mole's to release.
    riding = false;
    rideTime = 0.f;
    // Runs backwards from the last frame: with 8 frames, from 7 down to 0. RearmHoles then sets it
    // to run forwards to 7.
    if (AnimationComponent* b = HoleAnimation(holeB)) Play(holeB, false, b->frames - 1, 0);
    holeBReady = false;
    Scripts::SetEmitterVolume(entity, MUTED);
}

// A hole that has reached its final frame is set to play the other way next time.
void CrystalMole::RearmHoles() {
    AnimationComponent* b = HoleAnimation(holeB);
    if (b && b->currentFrame == b->finalFrame && !holeBReady) {
        Play(holeB, true, KEEP_FRAME, b->frames - 1);
        holeBReady = true;
    }
    AnimationComponent* a = HoleAnimation(holeA);
    if (a && a->currentFrame == a->finalFrame && !holeAReady) {
        Play(holeA, false, KEEP_FRAME, 0);
        holeAReady = true;
    }
}

bool CrystalMole::FollowRider() {
    Scripts::SendParentTransform(entity);
    PlayerStatus& status = PlayerStatus::Instance();
    // The list is rebuilt on each call, so its front is the one target for this update.
    targets.clear();
    if (status.HitchhikeTarget() == entity) {
        status.FreezeControls();
        targets.push_back(path.back());
        wasRidden = true;
        // Only the first ridden update resets the timer; later ones must let it run on towards the
        // ride's end.
        if (!riding) {
            riding = true;
            rideTime = 0.f;
        }
    } else {
        // Only the freeze of its own ride is the mole's to lift: a waiting mole must not undo
        // the freeze of a level exit, a teleport or a cut-scene.
        if (wasRidden) status.UnfreezeControls();
        if (World().HasComponent<AnimationComponent>(entity)) World().GetComponent<AnimationComponent>(entity).isAnimating = true;
        targets.push_back(path[0]);
        wasRidden = false;
    }
    // A path of one waypoint still freezes and releases the controls; only the movement is left
    // out.
    return path.size() >= 2;
}

void CrystalMole::Play(Entity hole, bool forwards, std::int32_t fromFrame, std::int32_t toFrame) const {
    AnimationComponent* animation = HoleAnimation(hole);
    if (!animation) return;
    if (fromFrame != KEEP_FRAME) animation->currentFrame = fromFrame;
    animation->finalFrame = toFrame;
    animation->notReversed = forwards;
    animation->isAnimating = true;
}

}  // namespace Vantor
