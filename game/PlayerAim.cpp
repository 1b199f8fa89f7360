/*
 * Finds where the character's aim ends and what lies on it, then shows the result with two marker
 * entities. The two target queries start from AimEnd, walk the boxes along that segment and
 * shorten it as they meet obstacles; layer matching decides which boxes count. Connect has to run
 * first, because the walks need the box system. UpdateMarkers drives the display: one call makes
 * the markers, later calls place them, and DropMarkers clears the stored ids so that they can be
 * made anew. The creature found is left in PlayerStatus, where the controller reads it when the
 * left button is released.
 */
#include "PlayerAim.h"

#include <cmath>
#include <iostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ViewArea.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/physics/SegmentQuery.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"

namespace Vantor {

namespace {

using Box = BoxCollider2DComponent;

// StartHitchhike in the controller system tests for the same tag through its own constant. If the
// two texts differed, a creature could be marked as a candidate and then refused as a ride.
const std::string HITCHHIKE_TAG = "Hitchhike";
const char* const INDICATOR_PREFAB = "Indicator";
const char* const HITCHHIKE_INDICATOR_PREFAB = "IndicatorHitchhike";

// An id kept in PlayerStatus can outlast its entity, so being set is not enough; the entity has to
// be alive as well.
bool Exists(Entity entity) { return entity != NO_ENTITY && World().IsAlive(entity); }

}  // namespace

void PlayerAim::Connect(const BoxCollisionSystem* boxSystem, SoulSystem* soulSystem) {
    // Both pointers are borrowed: nothing here deletes them, so the systems have to outlive this
    // object or be connected again.
    boxes = boxSystem;
    souls = soulSystem;
}

// ---- queries ------------------------------------------------------------------------------

glm::vec2 PlayerAim::AimEnd(Entity character) const {
    const auto& transform = World().GetComponent<TransformComponent>(character);
    const glm::vec2 toCursor = ViewArea::Instance().cursorWorld - transform.position;
    const float length = glm::length(toCursor);
    // With the cursor exactly on the character the length is 0 and dividing would give NaN, so the
    // direction becomes zero and the aim collapses to the character's position.
    const glm::vec2 direction = length > 0.f ? toCursor / length : glm::vec2{0.f, 0.f};
    // The distance to the cursor does not matter, just its direction: a character with scale.x 100
    // aims 300 units far, whether the cursor is 10 or 1000 away.
    return transform.position + direction * AIM_REACH * transform.scale.x;
}

bool PlayerAim::MatchesCharacter(Entity character, Entity other) const {
    EcsWorld& world = World();
    // The aim starts at the character, so its own box has to be ruled out or it could block the
    // aim at once. Entities without a collider have no layers to compare and never match.
    if (other == character || !world.HasComponent<ColliderComponent>(other) ||
        !world.HasComponent<ColliderComponent>(character))
        return false;
    return LayersMatch(world.GetComponent<ColliderComponent>(character), world.GetComponent<ColliderComponent>(other));
}

glm::vec2 PlayerAim::TeleportTarget(Entity character, bool pickUpSouls) const {
    // Moves nothing itself, but with pickUpSouls it does have side effects: souls are collected
    // during the walk. PlaceTeleportMarker therefore passes false, and Teleport asks with true.
    if (!boxes) return {0.f, 0.f};
    const glm::vec2 origin = World().GetComponent<TransformComponent>(character).position;
    glm::vec2 end = AimEnd(character);
    WalkSegment(
        *boxes, origin, end, [&](Entity other) { return MatchesCharacter(character, other); },
        [&](Entity other, const Box& box) {
            if (box.state == AWAKE) {
                // The ray is taken anew from the end as already cut, so the fraction is a share of
                // the shortened aim. From (0,0) to (300,0), a fraction of 0.5 cuts the end to
                // (150,0); a later box at 0.4 of that cuts it to (60,0).
                const glm::vec2 ray = end - origin;
                end = origin + ray * NearestEdgeFraction(origin, ray, box);
            } else if (pickUpSouls) {
                // Reached just for boxes that are not AWAKE; entities that are not souls are
                // turned away inside.
                CollectPassedSoul(character, other);
            }
        });
    return end;
}

// A soul the teleport passes counts as touched: its script hears the same trigger event a
// touch sends, and the soul system collects it.
void PlayerAim::CollectPassedSoul(Entity character, Entity soul) const {
    EcsWorld& world = World();
    if (!world.HasComponent<SoulComponent>(soul) || !world.HasComponent<RigidbodyComponent>(soul) ||
        !world.HasComponent<TransformComponent>(soul) || !world.HasComponent<RigidbodyComponent>(character))
        return;
    // The character's box is read without a test, so the caller has to make sure it exists;
    // Teleport does so before it asks for souls to be picked up.
    CollisionInfo<Box> soulSide{soul, world.GetComponent<Box>(soul), world.GetComponent<RigidbodyComponent>(soul),
                                world.GetComponent<TransformComponent>(soul)};
    CollisionInfo<Box> characterSide{character, world.GetComponent<Box>(character),
                                     world.GetComponent<RigidbodyComponent>(character),
                                     world.GetComponent<TransformComponent>(character)};
    // The soul is the first side of the event and the character the second. The event goes out
    // before CollectSoul is called, so it is built while the soul's components can still be read.
    SendEvent(EntTriggerEnterEvent<Box, Box>(soulSide, characterSide), {LOGIC_SYSTEM});
    if (souls) souls->CollectSoul(soul);
}

// Every fraction, and the best one, measure along the whole aim; the segment the walk tests
// later boxes against ends at the best fraction so far.
Entity PlayerAim::HitchhikeTarget(Entity character) const {
    if (!boxes) return NO_ENTITY;
    EcsWorld& world = World();
    const glm::vec2 origin = world.GetComponent<TransformComponent>(character).position;
    const glm::vec2 ray = AimEnd(character) - origin;
    glm::vec2 end = origin + ray;
    // The comparison with best is strict, so a box met exactly at the far end of the aim, at 1.0,
    // does not count, and of two boxes at the same fraction the one visited first wins.
    float best = 1.f;
    Entity found = NO_ENTITY;
    WalkSegment(
        *boxes, origin, end, [&](Entity other) { return MatchesCharacter(character, other); },
        [&](Entity other, const Box& box) {
            const bool rideable = world.GetHierarchyInfo(other).tag == HITCHHIKE_TAG;
            if (!rideable && box.state != AWAKE) return;  // boxes in other states do not block
            const float t = NearestEdgeFraction(origin, ray, box, best);
            if (t < best) {
                // Boxes need not arrive in order of distance, so a nearer wall has to clear a
                // creature found earlier. With a creature at 0.6 and then a wall at 0.4, found
                // returns to NO_ENTITY and best is 0.4; another creature at 0.5 is then too far to
                // count.
                found = rideable ? other : NO_ENTITY;
                best = t;
            }
            end = origin + ray * best;
        });
    return found;
}

// ---- markers ------------------------------------------------------------------------------

void PlayerAim::UpdateMarkers(Entity character, Entity controlled) {
    const PlayerStatus& status = PlayerStatus::Instance();
    // NO_ENTITY can mean that the marker was not made yet or that making it failed; the flag tells
    // the two apart and stops a failing prefab from being tried every frame. The call that makes
    // the markers does not place them, the next one does.
    if (status.Indicator() == NO_ENTITY && controlled != NO_ENTITY && !reportedNoIndicator) {
        CreateMarkers();
        return;
    }
    if (Exists(controlled) && controlled == character) PlaceTeleportMarker(character);
    PlaceHitchhikeMarker(character);
}

// A missing prefab is reported once; the game goes on without that marker (the hitchhike
// candidate is still found, only not shown).
void PlayerAim::CreateMarkers() {
    PlayerStatus& status = PlayerStatus::Instance();
    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    status.SetIndicator(factory.InstantiateArchetype(INDICATOR_PREFAB, true, false));
    if (status.Indicator() == NO_ENTITY) {
        std::cerr << "Player: the prefab \"" << INDICATOR_PREFAB << "\" cannot be made; the teleport aim is not shown\n";
        reportedNoIndicator = true;
    }
    status.SetHitchhikeIndicator(factory.InstantiateArchetype(HITCHHIKE_INDICATOR_PREFAB, true, false));
    if (status.HitchhikeIndicator() == NO_ENTITY && !reportedNoHitchhikeIndicator) {
        std::cerr << "Player: the prefab \"" << HITCHHIKE_INDICATOR_PREFAB
                  << "\" cannot be made; creatures to ride are not marked\n";
        reportedNoHitchhikeIndicator = true;
    }
    // New markers also end infinite charges, so teleports from here on need a charge again.
    status.infiniteCharges = false;
}

void PlayerAim::PlaceTeleportMarker(Entity character) const {
    EcsWorld& world = World();
    const Entity marker = PlayerStatus::Instance().Indicator();
    if (!Exists(marker) || !world.HasComponent<TransformComponent>(marker)) return;
    // Souls must stay untouched here, since this runs whenever the marker is refreshed and not
    // when the character really teleports.
    const glm::vec2 target = TeleportTarget(character, false);
    const glm::vec2 origin = world.GetComponent<TransformComponent>(character).position;
    const glm::vec2 back = origin - target;
    const float distance = glm::length(back);
    auto& transform = world.GetComponent<TransformComponent>(marker);
    // All three cases measure from the target back towards the character. At distance 300 the
    // marker sits 150 from the target; at 80 it sits 50 from it, which is 30 from the character.
    // Distance 0 is kept apart because the offset divides by it.
    if (distance > MARKER_HALFWAY_DISTANCE)
        transform.position = target + back / 2.f;
    else if (distance != 0.f)
        transform.position = target + back / distance * MARKER_NEAR_OFFSET;
    else
        transform.position = target;
    // The slope used for the rotation is the same for an aim and its opposite, so the sign of
    // scale.x carries the side. Aiming by (300,300) and by (-300,-300) both give 45 degrees, the
    // second one mirrored. Taking fabs first keeps the sign from flipping back and forth on
    // repeated calls.
    transform.scale.x = target.x > origin.x ? std::fabs(transform.scale.x) : -std::fabs(transform.scale.x);
    // A vertical aim has no slope: it points straight up or down. With no aim at all the
    // marker keeps its rotation.
    if (back.x != 0.f)
        transform.rotation = std::atan(back.y / back.x);
    else if (back.y != 0.f)
        transform.rotation = back.y > 0.f ? glm::half_pi<float>() : -glm::half_pi<float>();
}

void PlayerAim::PlaceHitchhikeMarker(Entity character) const {
    EcsWorld& world = World();
    PlayerStatus& status = PlayerStatus::Instance();
    // Stored before the marker is checked, because riding depends on the candidate and has to work
    // without a marker. It is also overwritten with NO_ENTITY when nothing is aimed at, so no old
    // candidate lingers.
    status.SetHitchhikeCandidate(HitchhikeTarget(character));
    const Entity marker = status.HitchhikeIndicator();
    if (!Exists(marker) || !world.HasComponent<TransformComponent>(marker)) return;
    auto& transform = world.GetComponent<TransformComponent>(marker);
    const Entity candidate = status.HitchhikeCandidate();
    if (candidate == NO_ENTITY) {
        transform.position = {MARKER_PARKED, MARKER_PARKED};
        return;
    }
    const auto& creature = world.GetComponent<TransformComponent>(candidate);
    transform.position = creature.position;
    // A box may sit off its entity's position; adding the offset centres the marker on the box.
    if (world.HasComponent<Box>(candidate)) transform.position += world.GetComponent<Box>(candidate).aabb.centerOffset;
    transform.scale = {HITCHHIKE_MARKER_SIZE, HITCHHIKE_MARKER_SIZE};
    transform.z = creature.z;
}

void PlayerAim::FollowCharacter(bool follow) const {
    EcsWorld& world = World();
    const Entity marker = PlayerStatus::Instance().Indicator();
    // A marker without a ChildComponent cannot follow anything and is left as it is.
    if (Exists(marker) && world.HasComponent<ChildComponent>(marker))
        world.GetComponent<ChildComponent>(marker).followParent = follow;
}

void PlayerAim::DropMarkers() const {
    PlayerStatus& status = PlayerStatus::Instance();
    // The ids are cleared right after the deletions are queued, so nothing goes on using the old
    // markers and UpdateMarkers finds NO_ENTITY and makes new ones.
    for (Entity marker : {status.Indicator(), status.HitchhikeIndicator()})
        if (marker != NO_ENTITY) World().QueueEntityDeletion(marker);
    status.SetIndicator(NO_ENTITY);
    status.SetHitchhikeIndicator(NO_ENTITY);
}

}  // namespace Vantor
