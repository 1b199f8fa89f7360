#include "TeleAnimation.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const KEEP_TAG = "tele";

// The character's sprite and those of its children not tagged "tele" get `alpha` and
// `childAlpha`.
void SetCharacterAlpha(float alpha, float childAlpha) {
    const Entity character = Scripts::Character();
    if (!Scripts::Exists(character)) return;
    Scripts::SetSpriteAlpha(character, alpha);
    for (Entity child : World().GetHierarchyInfo(character).children)
        if (!Scripts::HasTag(child, KEEP_TAG)) Scripts::SetSpriteAlpha(child, childAlpha);
}
}  // namespace

// The charges of the moment the script starts count as seen: only a later drop is a teleport.
TeleAnimation::TeleAnimation(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats), lastCharges(PlayerStatus::Instance().teleportCharges) {}

void TeleAnimation::AISetActiveStates() { SetGatedIdleActive(); }

void TeleAnimation::AIIdleUpdate() {
    PlayerStatus& status = PlayerStatus::Instance();
    if (status.teleportCharges < lastCharges) {
        Start();
    } else if (!AnimationPlaying()) {
        FinishFlash(status);
    }
    lastCharges = status.teleportCharges;
    if (!timerRunning) return;
    timer += Scripts::ScaledDelta();
    if (timer <= HOLD_TIME) return;
    timerRunning = false;
    status.UnfreezeControls();
    Scripts::SetCameraFollow(true);
}

void TeleAnimation::Start() {
    EcsWorld& world = World();
    if (world.HasComponent<AnimationComponent>(entity)) {
        auto& animation = world.GetComponent<AnimationComponent>(entity);
        animation.isAnimating = true;
        animation.currentFrame = 0;
    }
    Scripts::SetSpriteAlpha(entity, 1.f);
    SetCharacterAlpha(CHARACTER_ALPHA_DURING, 0.f);
    Scripts::SetCameraFollow(false);
    timer = 0.f;
    timerRunning = true;
    PlayerStatus& status = PlayerStatus::Instance();
    status.teleportAnimPlaying = true;
    status.FreezeControls();
}

// Once the flash's animation has ended it fades away (or vanishes at once without a fade);
// when it is gone the character shows fully again.
void TeleAnimation::FinishFlash(PlayerStatus& status) {
    if (Scripts::SpriteAlpha(entity) > 0.f) {
        if (World().HasComponent<FadeComponent>(entity)) Scripts::Fade(entity, false);
        else Scripts::SetSpriteAlpha(entity, 0.f);
        return;
    }
    SetCharacterAlpha(1.f, 1.f);
    status.teleportAnimPlaying = false;
}

bool TeleAnimation::AnimationPlaying() const {
    EcsWorld& world = World();
    return world.HasComponent<AnimationComponent>(entity) && world.GetComponent<AnimationComponent>(entity).isAnimating;
}

}  // namespace Vantor
