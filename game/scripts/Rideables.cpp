/*
 * Carries the character along a creature's waypoints, with one shared way of travelling and three
 * variants of it. AIInit loads the path and queues the first target; Travel moves the creature and
 * calls the variant's Arrived, which sets the pause and, for two of them, tripEnded. The next
 * AIPatrolUpdate lets Pausing run that timer down before it ends the trip or travels on. The
 * isPatrolling flag in the script's own stats decides whether a creature moves, and
 * HitchhikeTarget tells whether it has a rider.
 */
#include "Rideables.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/LayerManager.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const RIDE_SOUND = "Resources/Sounds/bubblewaterdrop.ogg";
const char* const FLY_TEXTURE = "Resources/Assets/CaveBugFly.png";
const char* const PUSH_TEXTURE = "Resources/Assets/CaveBugPush.png";
const char* const LIGHT_LAYER = "Light";
const char* const DARK_LAYER = "Dark";
// The element tints: yellow for the light world, purple for the dark one.
constexpr glm::vec3 LIGHT_TINT{249.f / 255.f, 238.f / 255.f, 59.f / 255.f};
constexpr glm::vec3 DARK_TINT{132.f / 255.f, 24.f / 255.f, 249.f / 255.f};

ColliderComponent* Collider(Entity entity) {
    if (!Scripts::Exists(entity) || !World().HasComponent<ColliderComponent>(entity)) return nullptr;
    return &World().GetComponent<ColliderComponent>(entity);
}

bool HasLayerBit(const LayerSet& layers, const char* name) {
    // A negative id is ruled out before the cast, which would turn it into a huge bit index.
    const int index = LayerManager::Instance().GetLayerId(name);
    return index >= 0 && layers.test(static_cast<std::size_t>(index));
}
}  // namespace

// ---- RideableCreature ---------------------------------------------------------------------

RideableCreature::RideableCreature(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {}

void RideableCreature::AIInit() {
    path = stats->waypoints;
    usable = !path.empty();
    if (!usable) {
        Scripts::Report("entity " + std::to_string(entity) + " is a rideable creature without waypoints; it stays still");
        return;
    }
    Scripts::SetPosition(entity, path[0]);
    // A one-point path queues home itself, so Travel has a target but does not advance past it.
    targets.push_back(path.size() > 1 ? path[1] : path[0]);
    Scripts::SetStatic(entity, true);
    respawnTime = RESPAWN_TIME;
    stats->isPatrolling = false;
}

void RideableCreature::AISetActiveStates() {
    if (usable && GameIsPlaying() && stats->isPatrolling) SetActive(AIState::Patrol);
}

bool RideableCreature::Ridden() const { return PlayerStatus::Instance().HitchhikeTarget() == entity; }

void RideableCreature::TakeRider() {
    Scripts::StartHitchhike(entity);
    Scripts::PlayScriptSound(RIDE_SOUND);
    stats->isPatrolling = true;
}

// The call that brings the timer to 0 still returns true, so whatever follows the pause runs one
// frame later. With 0.5 left and steps of 0.3 it returns true twice (0.2, then 0), then false.
bool RideableCreature::Pausing() {
    if (respawnTimer <= 0.f) return false;
    respawnTimer = std::max(0.f, respawnTimer - Scripts::ScaledDelta());
    return true;
}

void RideableCreature::Travel() {
    EcsWorld& world = World();
    if (!world.HasComponent<TransformComponent>(entity)) return;
    Scripts::SendParentTransform(entity);
    if (targets.empty()) {
        if (path.size() < 2) return;
        targets.push_back(path[0]);
    }
    glm::vec2& position = world.GetComponent<TransformComponent>(entity).position;
    StepToward(position, targets.front());
    Scripts::MarkChildrenDirty(entity);
    const glm::vec2 gap = targets.front() - position;
    // Squared lengths spare a square root. Arrival needs a gap strictly below the reach, so a
    // reach of 0 would never count as arrival.
    const float reach = WaypointReach();
    if (gap.x * gap.x + gap.y * gap.y >= reach * reach || path.size() < 2) return;
    targets.pop_front();
    // With three waypoints, reaching path[1] makes the index 2 and last false; reaching path[2]
    // makes it 3, so last is true and the index returns to 1. It skips 0 because the variants put
    // the creature back at path[0] themselves.
    const bool last = ++nextWaypoint >= path.size();
    if (last) nextWaypoint = 1;
    // Arrived runs before the next target is queued; after the last waypoint that target is
    // path[1], the first stop of a new trip from home.
    Arrived(last);
    targets.push_back(path[nextWaypoint]);
}

void RideableCreature::Tint(bool light) const {
    if (!World().HasComponent<SpriteComponent>(entity)) return;
    glm::vec4& colour = World().GetComponent<SpriteComponent>(entity).colour;
    const glm::vec3 tint = light ? LIGHT_TINT : DARK_TINT;
    colour = {tint, colour.a};
}

// ---- CoralBubbleTransporter -------------------------------------------------------------------

CoralBubbleTransporter::CoralBubbleTransporter(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : RideableCreature(owner, logic, stats) {
    AIInit();
}

void CoralBubbleTransporter::OnTriggerEnter(Entity other) {
    if (usable && other != NO_ENTITY && other == Scripts::Character()) TakeRider();
}

// Home again, the bubble waits for the next rider there (it does not set off in this frame).
void CoralBubbleTransporter::AIPatrolUpdate() {
    if (!usable || !stats->isPatrolling) return;
    if (Pausing()) {
        // Alpha falls with the timer: 1.5 s left of 2 gives 0.75, and the last paused frame gives
        // 0.
        Scripts::SetSpriteAlpha(entity, respawnTimer / respawnTime);
        return;
    }
    if (tripEnded) {
        // The ride is ended only if it is still this bubble's, so a ride on another creature goes
        // on.
        if (Ridden()) Scripts::StartHitchhike(NO_ENTITY);
        Scripts::SetPosition(entity, path[0]);
        Scripts::SetSpriteAlpha(entity, 1.f);
        stats->isPatrolling = false;
        tripEnded = false;
        return;
    }
    Travel();
}

void CoralBubbleTransporter::Arrived(bool last) {
    if (!last) return;
    respawnTimer = respawnTime;
    tripEnded = true;
}

// ---- CoralElementBubble -----------------------------------------------------------------------

CoralElementBubble::CoralElementBubble(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : RideableCreature(owner, logic, stats) {
    // Runs here and not in the base constructor, where a virtual call would not reach this class's
    // AIInit.
    AIInit();
}

void CoralElementBubble::AIInit() {
    RideableCreature::AIInit();
    if (const ColliderComponent* collider = Collider(entity)) Tint(HasLayerBit(collider->collidesWith, LIGHT_LAYER));
}

void CoralElementBubble::AISetActiveStates() {
    RideableCreature::AISetActiveStates();
    if (GameIsPlaying()) SetActive(AIState::Idle);
}

void CoralElementBubble::OnTriggerEnter(Entity other) {
    if (!usable || other == NO_ENTITY || other != Scripts::Character()) return;
    const ColliderComponent* own = Collider(entity);
    const ColliderComponent* rider = Collider(other);
    // Equal layers mean the same world, so the touch is ignored, as it is when either side has no
    // collider.
    if (!own || !rider || own->layer == rider->layer) return;
    TakeRider();
}

void CoralElementBubble::AIPatrolUpdate() {
    if (!usable || !stats->isPatrolling || Pausing()) return;
    Travel();
}

// The pause set at the last waypoint is spent at the start of the next ride.
void CoralElementBubble::Arrived(bool last) {
    respawnTimer = respawnTime;
    if (!last) return;
    Scripts::StartHitchhike(NO_ENTITY);
    stats->isPatrolling = false;
    Scripts::SetPosition(entity, path[0]);
}

// ---- CrystalElementBeetle -----------------------------------------------------------------------

CrystalElementBeetle::CrystalElementBeetle(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : RideableCreature(owner, logic, stats) {
    AIInit();
}

void CrystalElementBeetle::AIInit() {
    RideableCreature::AIInit();
    if (ColliderComponent* collider = Collider(entity)) {
        const int light = LayerManager::Instance().GetLayerId(LIGHT_LAYER);
        const int dark = LayerManager::Instance().GetLayerId(DARK_LAYER);
        // Both layers must exist, so that the collider's own layer and the layers it collides with
        // change together or not at all.
        if (light >= 0 && dark >= 0) {
            collider->SetLayer(DARK_LAYER);
            collider->SetCollidesWith(static_cast<std::uint32_t>(light), true);
            collider->SetCollidesWith(static_cast<std::uint32_t>(dark), false);
        }
    }
    Tint(InLightWorld());
    // Replaces the stop set by the base AIInit: the beetle travels without waiting for a touch.
    stats->isPatrolling = usable;
}

void CrystalElementBeetle::AISetActiveStates() {
    RideableCreature::AISetActiveStates();
    if (GameIsPlaying()) SetActive(AIState::Idle);
}

void CrystalElementBeetle::AIPatrolUpdate() {
    if (!usable || !stats->isPatrolling || Pausing()) return;
    if (tripEnded) {
        if (Ridden()) Scripts::StartHitchhike(NO_ENTITY);
        Scripts::SetPosition(entity, path[0]);
        Scripts::SetTexture(entity, PUSH_TEXTURE);
        // The switch comes before the tint, which is chosen from the new layer.
        SwitchWorld();
        Tint(InLightWorld());
        tripEnded = false;
        return;
    }
    Travel();
}

void CrystalElementBeetle::Arrived(bool last) {
    // Runs at each waypoint reached, so the fly texture shows from the first stop until the end of
    // the trip puts the push texture back.
    Scripts::SetTexture(entity, FLY_TEXTURE);
    if (!last) return;
    respawnTimer = respawnTime;
    tripEnded = true;
}

bool CrystalElementBeetle::InLightWorld() const {
    const ColliderComponent* collider = Collider(entity);
    const int light = LayerManager::Instance().GetLayerId(LIGHT_LAYER);
    // The whole set must equal the single Light bit, so a collider on Light and a further layer
    // does not count as in the light world.
    return collider && light >= 0 && collider->layer == LayerSet().set(static_cast<std::size_t>(light));
}

// The old world becomes one it collides with, the new one one it passes through.
void CrystalElementBeetle::SwitchWorld() const {
    ColliderComponent* collider = Collider(entity);
    const int light = LayerManager::Instance().GetLayerId(LIGHT_LAYER);
    const int dark = LayerManager::Instance().GetLayerId(DARK_LAYER);
    if (!collider || light < 0 || dark < 0) return;
    // Read before SetLayer changes the answer. From Dark, the old layer is dark and the new one
    // light: the beetle moves to Light, collides with Dark and passes through Light.
    const bool wasLight = InLightWorld();
    const auto oldLayer = static_cast<std::uint32_t>(wasLight ? light : dark);
    const auto newLayer = static_cast<std::uint32_t>(wasLight ? dark : light);
    collider->SetLayer(newLayer);
    collider->SetCollidesWith(oldLayer, true);
    collider->SetCollidesWith(newLayer, false);
}

}  // namespace Vantor
