/*
 * Runs a death in two stages joined by the dying flag: the trigger starts it, then idle updates
 * time it and respawn the character. Respawn reverses the trigger's changes to the dead flag,
 * controls, camera and depth. The aim markers are not restored here; only their visibility flag is
 * set again.
 */
#include "DeathBox.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const DEATH_SOUND = "Resources/Sounds/die3.ogg";

void SetDepth(Entity entity, std::int32_t depth) {
    if (Scripts::Exists(entity) && World().HasComponent<TransformComponent>(entity))
        World().GetComponent<TransformComponent>(entity).z = depth;
}

// The aim markers go with the death; the player controller makes new ones after it.
void DropAimMarkers(PlayerStatus& status) {
    if (status.Indicator() == NO_ENTITY && status.HitchhikeIndicator() == NO_ENTITY) return;
    status.indicatorsVisible = false;
    for (Entity marker : {status.Indicator(), status.HitchhikeIndicator()})
        if (marker != NO_ENTITY) World().QueueEntityDeletion(marker);
    // Deletion is only queued, so the ids are cleared now to keep the player status from naming
    // entities about to go.
    status.SetIndicator(NO_ENTITY);
    status.SetHitchhikeIndicator(NO_ENTITY);
}
}  // namespace

void DeathBox::OnTriggerEnter(Entity other) {
    const Entity character = Scripts::Character();
    // The test for NO_ENTITY matters when there is no character: two empty ids would otherwise
    // compare as equal.
    if (!Scripts::GameRunning() || other == NO_ENTITY || other != character) return;
    PlayerStatus& status = PlayerStatus::Instance();
    Scripts::ShakeCamera(SHAKE_STRENGTH);
    Scripts::SetCameraFollow(false);
    status.FreezeControls();
    status.isDead = true;
    dying = true;
    DropAimMarkers(status);
    Scripts::PlayScriptSound(DEATH_SOUND);
    deathTimer = 0.f;
    respawnDelay = RESPAWN_DELAY;
    SetDepth(character, DEAD_DEPTH);
}

void DeathBox::AIIdleUpdate() {
    const Entity character = Scripts::Character();
    if (!dying || !Scripts::GameRunning() || !Scripts::Exists(character)) return;
    // Repeated on each update, so following switched on elsewhere during the death does not last.
    Scripts::SetCameraFollow(false);
    // Tested before the time is added, so the respawn comes one update after the timer passes 2.5
    // s.
    if (deathTimer > respawnDelay) Respawn(character);
    deathTimer += Scripts::ScaledDelta();
}

void DeathBox::Respawn(Entity character) {
    PlayerStatus& status = PlayerStatus::Instance();
    status.isDead = false;
    status.UnfreezeControls();
    Scripts::SetCameraFollow(true);
    dying = false;
    Scripts::SetPosition(character, status.NearestCheckpoint());
    SetDepth(character, ALIVE_DEPTH);
    status.indicatorsVisible = true;
}

}  // namespace Vantor
