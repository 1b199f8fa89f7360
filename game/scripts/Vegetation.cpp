/*
 * Carries out what happens when a ridden creature curls up and lands, and when it breaks through a
 * branch. Both scripts learn about the ride from PlayerStatus's hitchhike target. The pillbug
 * freezes the controls while it is ridden and gives them back on the ground. The branch starts its
 * camera hold in the trigger callback and ends it in the idle update.
 */
#include "Vegetation.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const CURL_TEXTURE = "Resources/Assets/VegetationPillbugCurl.png";
const char* const BREAK_SOUND = "Resources/Sounds/woodbreak.ogg";
const char* const GROUND_TAG = "Ground";
}  // namespace

void VegetationPillbug::AISetActiveStates() {
    if (!Scripts::GameRunning() || PlayerStatus::Instance().HitchhikeTarget() != entity) return;
    CurlUp();
    PlayerStatus::Instance().FreezeControls();
    SetActive(AIState::Idle);
}

void VegetationPillbug::CurlUp() {
    Scripts::SetStatic(entity, false);
    EcsWorld& world = World();
    // CurlUp can run again while the ride lasts, so a texture that is already set is skipped.
    if (world.HasComponent<SpriteComponent>(entity) && world.GetComponent<SpriteComponent>(entity).texturePath != CURL_TEXTURE)
        Scripts::SetTexture(entity, CURL_TEXTURE);
    if (!world.HasComponent<AnimationComponent>(entity)) return;
    auto& animation = world.GetComponent<AnimationComponent>(entity);
    animation.frames = CURL_FRAMES;
    // A frame index counted from 0: five frames end at 4.
    animation.finalFrame = CURL_FRAMES - 1;
    animation.looping = false;
}

void VegetationPillbug::OnCollisionEnter(Entity other) {
    if (!Scripts::HasTag(other, GROUND_TAG)) return;
    PlayerStatus& status = PlayerStatus::Instance();
    // The ride ends before the deletion is queued, so the hitchhike target does not go on naming
    // an entity that is gone.
    if (status.HitchhikeTarget() == entity) Scripts::StartHitchhike(NO_ENTITY);
    status.UnfreezeControls();
    World().QueueEntityDeletion(entity);
}

void VegetationBreakable::OnTriggerEnter(Entity other) {
    const Entity ridden = PlayerStatus::Instance().HitchhikeTarget();
    if (ridden == NO_ENTITY || other != ridden) return;
    Scripts::SetStatic(entity, false);
    if (World().HasComponent<BoxCollider2DComponent>(entity)) World().GetComponent<BoxCollider2DComponent>(entity).state = ASLEEP;
    Scripts::ShakeCamera(SHAKE_STRENGTH);
    Scripts::SetCameraFollow(false);
    Scripts::PlayScriptSound(BREAK_SOUND);
    broken = true;
}

void VegetationBreakable::AIIdleUpdate() {
    if (!broken || !Scripts::GameRunning() || !Scripts::Exists(Scripts::Character())) return;
    timer += Scripts::ScaledDelta();
    // The hold ends once the scaled time exceeds 2 s. Clearing `broken` afterwards makes the
    // hand-back of camera and controls happen once.
    if (timer <= HOLD_TIME) return;
    PlayerStatus::Instance().UnfreezeControls();
    Scripts::SetCameraFollow(true);
    broken = false;
}

}  // namespace Vantor
