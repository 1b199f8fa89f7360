/*
 * Turns key, collision and game events into the character's movement, jumps, teleports, rides and
 * world switches. Receive sorts the events and passes them to the handlers, while Update takes
 * control of a new character, counts the timers down and refreshes the aim markers. PlayerStatus
 * holds most of the state these share, such as charges, the ride, the current world and the
 * freeze; grounding and the jump timer sit in the controller component. Moves are mostly sent as
 * events to the physics and parent-child systems. Init has to run before anything else, as it sets
 * up the listeners, the entity signature and the aim.
 */
#include "PlayerControllerSystem.h"

#include <cmath>
#include <iostream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/DebugCommands.h"
#include "game/LevelFlow.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/LevelRoles.h"
#include "game/SoulSystem.h"

namespace Vantor {

namespace {

using Box = BoxCollider2DComponent;

const std::string PLAYER_TAG = "Player";
// Has to equal the tag PlayerAim looks for, or creatures offered as candidates would be refused in
// StartHitchhike.
const std::string HITCHHIKE_TAG = "Hitchhike";

constexpr float JUMP_VOLUME = 0.5f;
constexpr float ABILITY_VOLUME = 0.33f;
// A teleport counts three after-images; the count starts over past this.
constexpr std::uint64_t AFTER_IMAGES_PER_TELEPORT = 3;
// The counter grows in steps of 3 and 9999 is itself a multiple of 3, so 9999 is still reached;
// the next teleport would make it 10002 and sets it to 0 instead.
constexpr std::uint64_t MAX_AFTER_IMAGES = 9999;
// The hub reveals a level's slot once more than this share of its souls is collected.
constexpr double SLOT_REVEAL_SHARE = 0.8;
constexpr std::int32_t SLOT_REVEALED_DEPTH = 100;

// Expects the charges left after the teleport has been paid for: 2 left plays Teleport3, 1 left
// Teleport2, and any other value, 0 included, Teleport1. The exact comparison of floats holds
// while charges change in whole steps.
const char* TeleportSound(float chargesLeft) {
    if (chargesLeft == 2.f) return "Resources/Sounds/Teleport3.ogg";
    if (chargesLeft == 1.f) return "Resources/Sounds/Teleport2.ogg";
    return "Resources/Sounds/Teleport1.ogg";
}

bool HasTag(Entity entity, const std::string& tag) { return World().GetHierarchyInfo(entity).tag == tag; }

void SetTimeScale(float scale) { appState.timeScale = scale; }

bool Exists(Entity entity) { return entity != NO_ENTITY && World().IsAlive(entity); }

}  // namespace

void PlayerControllerSystem::Init() {
    ListenToEvents();
    // The methods below read these three components from the entities without testing for them;
    // boxes, colliders and child components are not part of the signature and are tested where
    // needed.
    World().SetSystemSignature<PlayerControllerSystem>(
        MakeSignature<PlayerControllerComponent, TransformComponent, RigidbodyComponent>());
    // The systems are looked up once and kept as plain pointers, so they have to be registered
    // before this runs and to stay alive as long as this system does.
    aim.Connect(World().GetSystem<BoxCollisionSystem>().get(), World().GetSystem<SoulSystem>().get());
    parentChild = World().GetSystem<ParentChildSystem>().get();
}

// ---- per frame ----------------------------------------------------------------------------

void PlayerControllerSystem::Update() {
    if (entities.empty()) return;
    PlayerStatus& status = PlayerStatus::Instance();
    EcsWorld& world = World();
    // Limits the skipped ground contact in CheckGround to the frame of the teleport; a flag left
    // over from an earlier frame must not swallow a real landing.
    teleportedThisFrame = false;
    if (ControlledCharacter::Instance().entity == NO_ENTITY) TakeControl();

    // Scaled by the time scale, so in slow motion the freeze, teleport and jump timers run slower
    // too.
    const float elapsed = appState.timeScale * frameDelta;
    if (status.freezeTimer > 0.f) {
        status.freezeTimer -= elapsed;
        // Sent on each frame that begins with time left, including the one in which the timer runs
        // out: 0.01 left minus 0.016 gives -0.006, and the event still goes out. The timer is
        // counted before the playing test below, so a freeze also runs down while the game is not
        // playing.
        SendEvent(FreezeControlEvent(), {PLAYER_CONTROLLER_SYSTEM});
    }
    if (!world.Systems().IsPlaying()) return;

    if (status.indicatorsVisible) aim.UpdateMarkers(FirstEntity(), ControlledCharacter::Instance().entity);
    // Has no lower stop and simply goes on below zero; a teleport is allowed once the value is
    // negative.
    status.teleportDelay -= elapsed;
    for (Entity entity : entities) {
        auto& controller = world.GetComponent<PlayerControllerComponent>(entity);
        // Refilled on every frame spent on the ground, which is why Teleport and Jump clear
        // isGrounded themselves: a stale flag would hand back a spent charge.
        if (controller.isGrounded) status.teleportCharges = PlayerStatus::FULL_CHARGES;
        controller.jumpTimer -= elapsed;
    }
}

void PlayerControllerSystem::TakeControl() {
    // Runs while no character is controlled, so clearing ControlledCharacter, as ResetGame does,
    // is enough to have the next Update set the character up again.
    const Entity character = FirstEntity();
    ControlledCharacter::Instance().entity = character;
    // The first level teaches the abilities: there they wait for the level's own trigger (the
    // emoji-and-zoom script). Every later level is played with them, so a new game, a level
    // entered from the editor or through a transition never leaves the player without them.
    const LevelRoles& roles = LevelRoles::Game();
    if (SceneManager::Instance().currentLevel != roles.firstLevel) PlayerStatus::Instance().abilitiesUnlocked = true;
    if (!World().HasComponent<TransformComponent>(character)) return;
    if (SceneManager::Instance().currentLevel == roles.hub) {
        PlaceInHub(character);
        RevealSlots();
    }
    // Has to come last: PlaceInHub may have moved the character, and the children are placed from
    // its new position.
    RefreshChildren(character);
}

void PlayerControllerSystem::PlaceInHub(Entity character) {
    const HubEntry* entry = LevelRoles::Game().HubEntryFrom(PlayerStatus::Instance().previousLevel);
    // Without an entry for the previous level, character and camera stay where they are.
    if (!entry) return;
    World().GetComponent<TransformComponent>(character).position = entry->character;
    CameraState& camera = CameraState::Instance();
    camera.position = entry->camera;
    camera.depth = 0;
}

void PlayerControllerSystem::RevealSlots() {
    const PlayerStatus& status = PlayerStatus::Instance();
    EcsWorld& world = World();
    for (const HubSlot& slot : LevelRoles::Game().hubSlots) {
        const double needed = SLOT_REVEAL_SHARE * static_cast<double>(status.SoulsInLevel(slot.level));
        // The share has to be exceeded, not just met: of 10 souls 8 are needed, so 8 collected
        // keep the slot hidden and 9 reveal it. A level without souls gives 0 <= 0 and stays
        // hidden.
        if (static_cast<double>(status.CollectedSoulsInLevel(slot.level)) <= needed) continue;
        // Tags need not be unique, so the search does not stop at the first match; every active
        // entity with the slot's tag and a transform gets the new depth.
        for (Entity entity : world.GetActiveEntities())
            if (world.GetHierarchyInfo(entity).tag == slot.tag && world.HasComponent<TransformComponent>(entity))
                world.GetComponent<TransformComponent>(entity).z = SLOT_REVEALED_DEPTH;
    }
}

// Brings every child of the character to it at once, so a moved character takes its
// attachments along before the next step.
void PlayerControllerSystem::RefreshChildren(Entity character) {
    EcsWorld& world = World();
    for (Entity child : world.GetHierarchyInfo(character).children) {
        if (!world.HasComponent<ChildComponent>(child)) continue;
        // The flag is set before UpdateChild is called, so that the child counts as out of date
        // when it is updated.
        world.GetComponent<ChildComponent>(child).isDirty = true;
        if (parentChild) parentChild->UpdateChild(child);
    }
}

void PlayerControllerSystem::MoveCharacter(glm::vec2 position, bool withChildren) {
    // Does not test for an empty entity set, so callers have to make sure there is a character.
    const Entity character = FirstEntity();
    World().GetComponent<TransformComponent>(character).position = position;
    if (withChildren) RefreshChildren(character);
}

// ---- aiming -------------------------------------------------------------------------------

glm::vec2 PlayerControllerSystem::ComputeTeleportTarget(bool pickUpSouls) {
    // Without a character the answer is (0,0), which looks like any other point; callers that need
    // to know the difference have to test for a character first.
    return entities.empty() ? glm::vec2{0.f, 0.f} : aim.TeleportTarget(FirstEntity(), pickUpSouls);
}

Entity PlayerControllerSystem::FindHitchhikeTarget() {
    return entities.empty() ? NO_ENTITY : aim.HitchhikeTarget(FirstEntity());
}

// ---- abilities ----------------------------------------------------------------------------

void PlayerControllerSystem::Teleport() {
    PlayerStatus& status = PlayerStatus::Instance();
    EcsWorld& world = World();
    // Charges and delay are not tested here; OnLeftButtonReleased does that before calling. Other
    // callers teleport regardless, and the charge is still taken.
    if (entities.empty() || !status.abilitiesUnlocked) return;
    const Entity character = FirstEntity();
    // The aim needs the collider to match layers and the box to report passed souls, so a
    // character lacking either cannot teleport.
    if (!world.HasComponent<Box>(character) || !world.HasComponent<ColliderComponent>(character)) return;
    // Has to be stored before the event below is sent, since the physics system may move the
    // character in response to it.
    status.teleportOrigin = world.GetComponent<TransformComponent>(character).position;
    status.teleportCounter += AFTER_IMAGES_PER_TELEPORT;
    if (status.teleportCounter > MAX_AFTER_IMAGES) status.teleportCounter = 0;
    status.teleportCharges -= 1.f;
    // Otherwise the next Update would take the character for grounded and refill the charge just
    // spent.
    world.GetComponent<PlayerControllerComponent>(character).isGrounded = false;
    // Computing the target with true also collects the souls on the way, so it is done once per
    // teleport.
    SendEvent(EntTeleportEvent(character, ComputeTeleportTarget(true)), {PHYSICS_SYSTEM});
    StopHitchhike();
    if (world.HasComponent<AnimationComponent>(character))
        world.GetComponent<AnimationComponent>(character).isAnimating = true;
    // Chosen after the charge was taken, as TeleportSound expects: going from 3 charges to 2 plays
    // Teleport3.
    RequestSound(TeleportSound(status.teleportCharges), ABILITY_VOLUME);
}

void PlayerControllerSystem::StartHitchhike(Entity creature) {
    if (entities.empty()) return;
    EcsWorld& world = World();
    PlayerStatus& status = PlayerStatus::Instance();
    const Entity character = FirstEntity();
    // NO_ENTITY fails the first test, so callers pass it on purpose to end a ride: it leads to the
    // branch below, which also makes the box solid again and updates the sprite. StopHitchhike
    // alone does neither.
    const bool canRide = Exists(creature) && HasTag(creature, HITCHHIKE_TAG) &&
                         ControlledCharacter::Instance().entity != NO_ENTITY &&
                         world.HasComponent<TransformComponent>(creature);
    if (!canRide) {
        StopHitchhike();
        // Done even when no ride was going on, because StopHitchhike returns early in that case
        // and the box still has to end up solid.
        if (world.HasComponent<Box>(character)) world.GetComponent<Box>(character).state = AWAKE;
        status.UpdateIdleSprite();
        return;
    }
    // OnKeyHeld ignores the movement keys during a ride, so a direction held at this moment has to
    // be cleared here.
    world.GetComponent<PlayerControllerComponent>(character).moveState = MoveState::None;
    auto& body = world.GetComponent<RigidbodyComponent>(character);
    // While riding the body is static with no inverse mass, so that forces do not pull it off the
    // creature. StopHitchhike undoes both, and the two methods have to stay in step.
    body.isStatic = true;
    body.invMass = 0.f;
    SendEvent(ParentSetEvent(creature, character), {PARENT_CHILD_SYSTEM});
    status.SetHitchhikeTarget(creature);
    RequestSound("Resources/Sounds/hitchhike4.ogg", ABILITY_VOLUME);
    // Mounting refills the charges, so a character can go from creature to creature without
    // touching the ground.
    status.teleportCharges = PlayerStatus::FULL_CHARGES;
    if (world.HasComponent<ChildComponent>(character)) {
        // The seat is the centre of the creature's box: a creature at (100,50) with a box offset
        // of (0,10) seats the character at (100,60).
        glm::vec2 seat = world.GetComponent<TransformComponent>(creature).position;
        if (world.HasComponent<Box>(creature)) seat += world.GetComponent<Box>(creature).aabb.centerOffset;
        world.GetComponent<TransformComponent>(character).position = seat;
        // The position was just written directly, so the child's local offset no longer fits it
        // and has to be worked out again.
        world.GetComponent<ChildComponent>(character).resyncLocal = true;
    }
    // As a trigger the character's box no longer acts as a solid one, so it does not push against
    // the creature it sits on.
    if (world.HasComponent<Box>(character)) world.GetComponent<Box>(character).state = TRIGGER;
    status.UpdateIdleSprite();
}

void PlayerControllerSystem::StopHitchhike() {
    PlayerStatus& status = PlayerStatus::Instance();
    // Does nothing unless a ride is going on, so Jump and Teleport can call it without asking
    // first.
    if (entities.empty() || !status.Riding()) return;
    const Entity character = FirstEntity();
    auto& body = World().GetComponent<RigidbodyComponent>(character);
    body.isStatic = false;
    body.invMass = 1.f;
    SendEvent(ParentResetEvent(character), {PARENT_CHILD_SYSTEM});
    status.SetHitchhikeTarget(NO_ENTITY);
    // The body is movable again by now, so forces gathered before would act on it. Together with
    // the zeroed acceleration and velocity this lets the character leave the ride from rest.
    ForceManager::Instance().CancelForces(character);
    body.acceleration = {0.f, 0.f};
    body.velocity = {0.f, 0.f};
}

// The light world lives on layer "Light" and meets "Dark"; the dark world the other way round.
void PlayerControllerSystem::SwitchWorld() {
    PlayerStatus& status = PlayerStatus::Instance();
    if (!status.abilitiesUnlocked) return;
    // Flipped first: the sprite, the sound and the layers below all follow the new value.
    status.isLight = !status.isLight;
    status.UpdateIdleSprite();
    RequestSound(status.isLight ? "Resources/Sounds/LightChange.ogg" : "Resources/Sounds/DarkChange.ogg",
                 ABILITY_VOLUME);
    SendEvent(ChangeVFXEvent(), {LOGIC_SYSTEM});

    const int light = LayerManager::Instance().GetLayerId("Light");
    const int dark = LayerManager::Instance().GetLayerId("Dark");
    // A negative id means the layer is unknown, and cast to unsigned it would become a huge index.
    // Sprite, sound and effect have changed by now; just the colliders keep their layers. The
    // message is written once, not on every switch.
    if (light < 0 || dark < 0) {
        if (!reportedNoLayers) std::cerr << "Player: the layers \"Light\" and \"Dark\" are missing; layers stay\n";
        reportedNoLayers = true;
        return;
    }
    const auto own = static_cast<std::uint32_t>(status.isLight ? light : dark);
    const auto other = static_cast<std::uint32_t>(status.isLight ? dark : light);
    EcsWorld& world = World();
    for (Entity entity : entities) {
        if (!world.HasComponent<ColliderComponent>(entity)) continue;
        auto& collider = world.GetComponent<ColliderComponent>(entity);
        collider.SetLayer(own);
        // Both flags are written each time, because the previous switch set them the opposite way;
        // leaving one out would keep the character colliding with its own world.
        collider.SetCollidesWith(other, true);
        collider.SetCollidesWith(own, false);
    }
}

void PlayerControllerSystem::Jump() {
    EcsWorld& world = World();
    PlayerStatus& status = PlayerStatus::Instance();
    for (Entity entity : entities) {
        auto& controller = world.GetComponent<PlayerControllerComponent>(entity);
        // The timer and the ground flag both guard the jump: after one, isGrounded is false, and
        // even if a contact sets it again at once, the cooldown still holds the next jump back.
        if (!controller.isGrounded || controller.jumpTimer > 0.f) break;
        if (status.isJumping) continue;
        ForceManager::Instance().AddForce(entity, {0.f, controller.jumpSpeed});
        RequestSound("Resources/Sounds/jump.ogg", JUMP_VOLUME);
        // Leaving a ride this way also cancels the jump's force.
        StartHitchhike(NO_ENTITY);
        controller.isGrounded = false;
        status.isJumping = true;
        controller.jumpTimer = status.jumpCooldown;
    }
    // Also reached when the loop stopped early, so the jump key ends a ride even if the character
    // is not grounded.
    StopHitchhike();
}

// ---- events -------------------------------------------------------------------------------

void PlayerControllerSystem::Receive(Event& event) {
    switch (event.GetEventType()) {
    case EV_KEY_PRESSED:
    case EV_KEY_TRIGGERED:
    case EV_KEY_RELEASED: {
        auto* key = dynamic_cast<KeyEvent*>(&event);
        // Keys pressed while another window has the focus are not meant for the game.
        if (!key || !appState.windowFocused) return;
        const int code = key->GetKeyCode();
        // Handled before the checks on freeze, death and an empty entity set, so it works in all
        // of these states.
        if (event.GetEventType() == EV_KEY_TRIGGERED && code == KEY_F6) {
            if (toggleVsync) toggleVsync();
            return;
        }
        const PlayerStatus& status = PlayerStatus::Instance();
        if (status.freezeTimer > 0.f || status.isDead || entities.empty()) return;
        // A held key goes to movement and a fresh press to the actions. Releases count just while
        // playing, so letting go of the mouse button outside play cannot start a teleport or a
        // ride.
        if (event.GetEventType() == EV_KEY_PRESSED) OnKeyHeld(code);
        else if (event.GetEventType() == EV_KEY_TRIGGERED) OnKeyTriggered(code);
        else if (World().Systems().IsPlaying()) OnKeyReleased(code);
        return;
    }
    case EV_COLLISION_STAY: CheckGround(event); return;
    case EV_FREEZE_CONTROLS:
        if (!entities.empty()) World().GetComponent<PlayerControllerComponent>(FirstEntity()).moveState = MoveState::None;
        // Controls may freeze while the aim button is down in the air; the release is then
        // ignored, so slow motion has to end here.
        SetTimeScale(1.f);
        return;
    case EV_RESET_GAME: ResetGame(); return;
    case EV_ENTITY_CHANGE_SPRITE: ChangeSprite(event); return;
    default: return;
    }
}

void PlayerControllerSystem::OnKeyHeld(int key) {
    PlayerStatus& status = PlayerStatus::Instance();
    if (key != KEY_A && key != KEY_D) return;
    // A rider is carried by the creature, so its own movement keys do nothing until the ride ends.
    if (!status.movementEnabled || status.Riding()) return;
    const bool left = key == KEY_A;
    const Entity character = FirstEntity();
    World().GetComponent<PlayerControllerComponent>(character).moveState = left ? MoveState::Left : MoveState::Right;
    SendEvent(EntMoveEvent(character, true, {left ? -1.f : 1.f, 0.f}), {PHYSICS_SYSTEM, GRAPHICS_SYSTEM});
    status.facingLeft = left;
}

void PlayerControllerSystem::OnKeyReleased(int key) {
    if (key == KEY_A || key == KEY_D)
        World().GetComponent<PlayerControllerComponent>(FirstEntity()).moveState = MoveState::None;
    else if (key == KEY_LMB)
        OnLeftButtonReleased();
}

void PlayerControllerSystem::OnKeyTriggered(int key) {
    switch (key) {
    case KEY_LMB: OnLeftButtonPressed(); return;
    case KEY_RMB: SwitchWorld(); return;
    case KEY_SPACE: Jump(); return;
    case KEY_ESCAPE: Pause(); return;
    default: OnDebugKey(key); return;
    }
}

// The debug keys answer only with --cheats or the editor on.
void PlayerControllerSystem::OnDebugKey(int key) {
    if (!appState.cheatsEnabled && !World().Systems().editorEnabled) return;
    // Keys without a command give null and are ignored.
    if (const DebugCommand* command = DebugCommandOfKey(key)) command->run(*this);
}

void PlayerControllerSystem::OnLeftButtonPressed() {
    EcsWorld& world = World();
    PlayerStatus& status = PlayerStatus::Instance();
    if (!status.abilitiesUnlocked) return;
    for (Entity entity : entities) {
        const auto& controller = world.GetComponent<PlayerControllerComponent>(entity);
        // On the ground, pressing the button neither slows time nor ties the marker to the
        // character; the teleport itself happens on release.
        if (controller.isGrounded) continue;
        SetTimeScale(controller.slowMoTime);
        aim.FollowCharacter(true);
    }
}

void PlayerControllerSystem::OnLeftButtonReleased() {
    PlayerStatus& status = PlayerStatus::Instance();
    // A creature under the aim comes before a teleport, and mounting needs neither a charge nor
    // the delay to be over. During a ride the candidate is passed over, so the release goes on to
    // the teleport branch.
    if (status.HitchhikeCandidate() != NO_ENTITY && !status.Riding()) {
        StartHitchhike(status.HitchhikeCandidate());
    } else if (status.teleportDelay < 0.f && (status.teleportCharges >= 1.f || status.infiniteCharges)) {
        if (status.movementEnabled) {
            // Ends the ride first, so that the character has a movable body and a solid box before
            // the teleport is worked out.
            StartHitchhike(NO_ENTITY);
            Teleport();
        }
        teleportedThisFrame = true;
    }
    // Undoes the press whether or not a ride or teleport came of it; otherwise a release without
    // charges would leave the game in slow motion.
    SetTimeScale(1.f);
    aim.FollowCharacter(false);
}

void PlayerControllerSystem::Pause() {
    PlayerStatus& status = PlayerStatus::Instance();
    LevelFlow::Pause();
    // Hidden indicators are no longer updated, so markers made earlier would stay where they were
    // last placed.
    if (!status.indicatorsVisible) aim.DropMarkers();
    if (auto menus = World().GetSystem<MenuControllerSystem>()) {
        menus->RepositionMenus();
        menus->UpdateMenus();
    }
}

// A contact with the ground or a platform under the character's feet lands it.
void PlayerControllerSystem::CheckGround(Event& event) {
    auto* stay = dynamic_cast<EntCollisionStayEvent<Box, Box>*>(&event);
    if (!stay || event.GetEventCat() != CAT_COLLISION) return;
    // A contact reported right after the teleport can still belong to the ground just left. Taking
    // it for a landing would refill the charge, so one contact is dropped.
    if (teleportedThisFrame) {
        teleportedThisFrame = false;
        return;
    }
    const std::string& firstTag = World().GetHierarchyInfo(stay->first.entity).tag;
    const std::string& secondTag = World().GetHierarchyInfo(stay->second.entity).tag;
    const CollisionInfo<Box>* character = nullptr;
    const CollisionInfo<Box>* ground = nullptr;
    // The player may be on either side of the contact, so both orders are looked at before the
    // roles are given out.
    if (firstTag == PLAYER_TAG && (secondTag == "Ground" || secondTag == "Platform")) {
        character = &stay->first;
        ground = &stay->second;
    } else if (secondTag == PLAYER_TAG && firstTag == "Ground") {
        character = &stay->second;
        ground = &stay->first;
    } else {
        return;
    }
    const AABB& feet = character->collider.aabb;
    const glm::vec2 centre = character->transform.position + feet.centerOffset;
    // A flipped sprite can have a negative scale, so its size is taken without the sign. With
    // scale.y -100 and a box offset of -20 the height is 80, and a centre at y 200 puts the feet
    // at 160; the probe ends one margin below that.
    const float height = std::fabs(character->transform.scale.y) + feet.scaleOffset.y;
    const glm::vec2 probeEnd{centre.x, centre.y - height / 2.f - GROUND_PROBE_MARGIN};
    const AABB& top = ground->collider.aabb;
    // Just the top edge counts: the probe runs from the centre to below the feet and crosses it
    // when the character stands there. Touching the side of a wall or a ceiling from below does
    // not cross it, so neither counts as landing.
    if (!SegmentCrossesEdge(centre, probeEnd, {top.min.x, top.max.y}, {top.max.x, top.max.y})) return;
    for (Entity entity : entities) World().GetComponent<PlayerControllerComponent>(entity).isGrounded = true;
    // Jump refuses to start while this is set, so a landing has to clear it.
    PlayerStatus::Instance().isJumping = false;
}

void PlayerControllerSystem::ResetGame() {
    PlayerStatus& status = PlayerStatus::Instance();
    // Goes through SwitchWorld instead of setting the flag, so that sprite and collider layers
    // change along with it.
    if (!status.isLight) SwitchWorld();
    // Makes the next Update call TakeControl, which picks the character of the restarted game.
    ControlledCharacter::Instance().entity = NO_ENTITY;
    status.SetHitchhikeTarget(NO_ENTITY);
    // The markers are made again by UpdateMarkers once a character is controlled; the line below
    // allows those updates even if the indicators had been hidden.
    aim.DropMarkers();
    status.indicatorsVisible = true;
    status.UnfreezeControls();
    status.forceEnding = false;
    status.forceTrueEnding = false;
    status.teleportCounter = 0;
}

void PlayerControllerSystem::ChangeSprite(Event& event) {
    auto* change = dynamic_cast<EntChangeSpriteEvent*>(&event);
    // The entity may have died between the sending of the event and its arrival, so it is tested
    // before its sprite is touched.
    if (!change || !Exists(change->entity) || !World().HasComponent<SpriteComponent>(change->entity)) return;
    auto& sprite = World().GetComponent<SpriteComponent>(change->entity);
    // The path is stored along with the texture, so that the two keep naming the same image.
    sprite.texturePath = change->texturePath;
    sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
}

}  // namespace Vantor
