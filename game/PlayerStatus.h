#pragma once
// Everything about the player that outlives a single entity or level: timers, teleport
// charges, world, hitchhike state, checkpoints and soul tallies. The controlled character
// itself is core data (ControlledCharacter), since physics and graphics read it too.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EntityHandle.h"
#include "engine/core/Types.h"

namespace Vantor {

struct SoulRecord {
    Entity entity = NO_ENTITY;
    bool collected = false;
    bool operator==(const SoulRecord&) const = default;
};

struct CheckpointRecord {
    glm::vec2 position{0.f, 0.f};
    std::string levelName;
    bool operator==(const CheckpointRecord&) const = default;
};

struct PlayerStatus {
    // While positive the controls stay frozen; FreezeControls sets this much.
    static constexpr float FROZEN_TIME = 10000.f;
    static constexpr float FULL_CHARGES = 3.f;

    static PlayerStatus& Instance();

    // Freezes the controls until UnfreezeControls and tells the player controller.
    void FreezeControls();
    void UnfreezeControls();
    // Starts a new game: the character (if any) goes to (0, 0), the per-game state returns
    // to its initial values. onceTriggerUsed, previousLevel and the level index stay.
    void ResetStatus();
    // The black full-screen overlay of level transitions. fadeOut: it fades in over the
    // scene; otherwise it starts black and fades away. Returns the new entity.
    Entity CreateFadeOverlay(bool fadeOut);
    // Asks the player controller to show the idle look of the current world and ride state.
    void UpdateIdleSprite();
    // The idle look's texture path for the current world and ride state.
    const char* IdleSpritePath() const;

    // The entities the player's state points at across frames are held as handles: one that
    // has been destroyed reads as NO_ENTITY, even once its id belongs to another entity.
    // The teleport aim's marker, the ride marker, the creature the aim points at, and the one
    // ridden.
    Entity Indicator() const;
    Entity HitchhikeIndicator() const;
    Entity HitchhikeCandidate() const;
    Entity HitchhikeTarget() const;
    void SetIndicator(Entity entity);
    void SetHitchhikeIndicator(Entity entity);
    void SetHitchhikeCandidate(Entity entity);
    void SetHitchhikeTarget(Entity entity);
    // A ride was started and not stopped, even if the creature has gone since: its rider must
    // still be let go.
    bool Riding() const { return hitchhikeTarget.id != NO_ENTITY; }

    bool facingLeft = false;
    bool movementEnabled = true;
    bool teleportAnimPlaying = false;
    float freezeTimer = -1.f;
    bool isJumping = false;
    float jumpCooldown = 0.5f;
    float teleportDelay = 0.f;
    bool indicatorsVisible = true;
    bool isDead = false;
    float teleportCharges = FULL_CHARGES;
    std::uint64_t teleportCounter = 0;
    glm::vec2 teleportOrigin{0.f, 0.f};
    bool abilitiesUnlocked = false;
    bool isLight = true;
    std::vector<CheckpointRecord> checkpoints;
    glm::vec2 startPosition{0.f, 0.f};
    std::map<std::int32_t, std::vector<SoulRecord>> soulsByLevel;
    std::string previousLevel = "None";
    std::int32_t currentLevelIndex = 10;
    bool fadeInOnLoad = true;
    bool startFadeSent = false;
    bool endingStarted = false;
    bool infiniteCharges = false;
    bool onceTriggerUsed = false;
    bool forceEnding = false;
    bool forceTrueEnding = false;

    // ---- soul tallies and checkpoints ----
    // Counts over the soul records; a level without a list counts 0.
    std::uint64_t CollectedSoulsInLevel() const { return CollectedSoulsInLevel(currentLevelIndex); }
    std::uint64_t CollectedSoulsInLevel(std::int32_t level) const;
    std::uint64_t SoulsInLevel(std::int32_t level) const;
    std::uint64_t CollectedSoulsInGame() const;
    std::uint64_t SoulsInGame() const;
    // Marks the first record of `entity` in the current level's list collected. False when
    // the level has no record of it (the soul then counts nowhere).
    bool CollectSoul(Entity entity);
    // Appends a checkpoint at (x, y) in the level being played.
    void AddCheckpoint(float x, float y);
    // The respawn point: of the current level's checkpoints the one nearest the controlled
    // character (the earlier on a tie), else `startPosition`.
    glm::vec2 NearestCheckpoint() const;

private:
    EntityHandle indicator;
    EntityHandle hitchhikeIndicator;
    EntityHandle hitchhikeCandidate;
    EntityHandle hitchhikeTarget;
};

}  // namespace Vantor
