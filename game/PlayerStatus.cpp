/*
 * Keeps one shared record of the player's state and answers questions about it. Soul records are
 * grouped by level number and the tallies are recounted from them on each call, while checkpoints
 * carry a level name and are matched against the level SceneManager reports. References to
 * entities are stored as handles from the EcsWorld and resolved again at each read. Freezing the
 * controls and changing the idle look also go out as events to the player controller, which has to
 * act on them.
 */
#include "PlayerStatus.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {
// The transition overlay covers every level and is drawn in front of everything.
constexpr glm::vec2 OVERLAY_POSITION{-870.f, 348.f};
constexpr glm::vec2 OVERLAY_SCALE{30000.f, 20000.f};
constexpr std::int32_t OVERLAY_DEPTH = 10000;
constexpr float OVERLAY_FADE_VELOCITY = 2.f;
const char* const OVERLAY_TEXTURE = "Resources/Assets/Black.png";

// Checkpoints this far or farther from the character (squared units) are never chosen.
constexpr float CHECKPOINT_REACH_SQUARED = 1000000000.f;

std::uint64_t CountCollected(const std::vector<SoulRecord>& souls) {
    return static_cast<std::uint64_t>(
        std::count_if(souls.begin(), souls.end(), [](const SoulRecord& soul) { return soul.collected; }));
}
}  // namespace

PlayerStatus& PlayerStatus::Instance() {
    static PlayerStatus status;
    return status;
}

void PlayerStatus::FreezeControls() {
    // The timer is set before the event goes out, so a receiver that reads freezeTimer finds it
    // positive.
    freezeTimer = FROZEN_TIME;
    SendEvent(FreezeControlEvent(), {PLAYER_CONTROLLER_SYSTEM});
}

void PlayerStatus::UnfreezeControls() {
    freezeTimer = -1.f;
}

Entity PlayerStatus::Indicator() const { return World().Resolve(indicator); }
Entity PlayerStatus::HitchhikeIndicator() const { return World().Resolve(hitchhikeIndicator); }
Entity PlayerStatus::HitchhikeCandidate() const { return World().Resolve(hitchhikeCandidate); }
Entity PlayerStatus::HitchhikeTarget() const { return World().Resolve(hitchhikeTarget); }
void PlayerStatus::SetIndicator(Entity entity) { indicator = World().HandleOf(entity); }
void PlayerStatus::SetHitchhikeIndicator(Entity entity) { hitchhikeIndicator = World().HandleOf(entity); }
void PlayerStatus::SetHitchhikeCandidate(Entity entity) { hitchhikeCandidate = World().HandleOf(entity); }
void PlayerStatus::SetHitchhikeTarget(Entity entity) { hitchhikeTarget = World().HandleOf(entity); }

void PlayerStatus::ResetStatus() {
    EcsWorld& world = World();
    // A reference, not a copy: the assignment of NO_ENTITY further down clears the shared
    // ControlledCharacter itself. The position must therefore be reset first, while the id is
    // still known.
    Entity& character = ControlledCharacter::Instance().entity;
    if (character != NO_ENTITY && world.HasComponent<TransformComponent>(character))
        world.GetComponent<TransformComponent>(character).position = {0.f, 0.f};
    character = NO_ENTITY;
    indicator = {};
    movementEnabled = true;
    freezeTimer = -1.f;
    isLight = true;
    isJumping = false;
    indicatorsVisible = true;
    isDead = false;
    hitchhikeCandidate = {};
    hitchhikeTarget = {};
    teleportDelay = 0.f;
    teleportCharges = FULL_CHARGES;
    teleportCounter = 0;
    checkpoints.clear();
    startPosition = {0.f, 0.f};
    // With the lists gone, CollectSoul returns false and the tallies read 0 until a list for the
    // level is stored again.
    soulsByLevel.clear();
    fadeInOnLoad = true;
    startFadeSent = false;
    abilitiesUnlocked = false;
}

Entity PlayerStatus::CreateFadeOverlay(bool fadeOut) {
    EcsWorld& world = World();
    const Entity overlay = world.CreateEntity();
    SpriteComponent sprite;
    sprite.texturePath = OVERLAY_TEXTURE;
    sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
    // The alpha and fadingIn must agree: with fadeOut the black starts at alpha 0 and fades in,
    // without it the black starts at 1 and fades away. fadingIn speaks of the overlay, so it is
    // the opposite of what happens to the scene.
    sprite.colour = {1.f, 1.f, 1.f, fadeOut ? 0.f : 1.f};
    world.AddComponent(overlay, sprite);
    TransformComponent transform;
    transform.position = OVERLAY_POSITION;
    transform.scale = OVERLAY_SCALE;
    transform.z = OVERLAY_DEPTH;
    world.AddComponent(overlay, transform);
    FadeComponent fade;
    fade.fadeVelocity = OVERLAY_FADE_VELOCITY;
    fade.isFading = true;
    fade.fadingIn = fadeOut;
    world.AddComponent(overlay, fade);
    return overlay;
}

// The paths are string literals, so the returned pointer stays valid. Riding() looks at the stored
// id, not the resolved entity, so the riding picture remains until the target is cleared, even if
// the creature has been destroyed.
const char* PlayerStatus::IdleSpritePath() const {
    const bool riding = Riding();
    if (isLight) return riding ? "Resources\\Assets\\KaviIdleHitch.png" : "Resources\\Assets\\KaviIdle.png";
    return riding ? "Resources\\Assets\\SomiIdleHitch.png" : "Resources\\Assets\\SomiIdle.png";
}

void PlayerStatus::UpdateIdleSprite() {
    SendEvent(EntChangeSpriteEvent(ControlledCharacter::Instance().entity, IdleSpritePath()),
              {PLAYER_CONTROLLER_SYSTEM});
}

std::uint64_t PlayerStatus::CollectedSoulsInLevel(std::int32_t level) const {
    const auto found = soulsByLevel.find(level);
    return found == soulsByLevel.end() ? 0 : CountCollected(found->second);
}

std::uint64_t PlayerStatus::SoulsInLevel(std::int32_t level) const {
    const auto found = soulsByLevel.find(level);
    return found == soulsByLevel.end() ? 0 : found->second.size();
}

std::uint64_t PlayerStatus::CollectedSoulsInGame() const {
    std::uint64_t total = 0;
    for (const auto& [level, souls] : soulsByLevel) total += CountCollected(souls);
    return total;
}

std::uint64_t PlayerStatus::SoulsInGame() const {
    std::uint64_t total = 0;
    for (const auto& [level, souls] : soulsByLevel) total += souls.size();
    return total;
}

// Also returns true for a soul that was already collected; the flag is simply set again, so the
// tallies do not rise twice.
bool PlayerStatus::CollectSoul(Entity entity) {
    const auto found = soulsByLevel.find(currentLevelIndex);
    if (found == soulsByLevel.end()) return false;
    auto& souls = found->second;
    const auto record =
        std::find_if(souls.begin(), souls.end(), [entity](const SoulRecord& soul) { return soul.entity == entity; });
    if (record == souls.end()) return false;
    record->collected = true;
    return true;
}

// Order matters: CaptureProgress takes the last entry of a level as the saved position. A repeated
// point is appended again, and the longer list counts as a change for ProgressKeeper.
void PlayerStatus::AddCheckpoint(float x, float y) {
    checkpoints.push_back({{x, y}, SceneManager::Instance().currentLevel});
}

glm::vec2 PlayerStatus::NearestCheckpoint() const {
    const Entity character = ControlledCharacter::Instance().entity;
    if (checkpoints.empty() || character == NO_ENTITY) return startPosition;
    EcsWorld& world = World();
    // A character without a transform is measured from the origin.
    const glm::vec2 p = world.HasComponent<TransformComponent>(character)
                            ? world.GetComponent<TransformComponent>(character).position
                            : glm::vec2{0.f, 0.f};
    const std::string& level = SceneManager::Instance().currentLevel;
    // The limit doubles as the first best distance, about 31623 units before squaring. An offset
    // of (30000, 10000) gives 900000000 + 100000000, which equals the limit and so is not chosen.
    float bestDistance = CHECKPOINT_REACH_SQUARED;
    glm::vec2 best = startPosition;
    for (const CheckpointRecord& checkpoint : checkpoints) {
        if (checkpoint.levelName != level) continue;
        const glm::vec2 d = checkpoint.position - p;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = checkpoint.position;
        }
    }
    return best;
}

}  // namespace Vantor
