/*
 * Switches sprites and particle emitters according to the world the character is in. The scripts
 * read PlayerStatus in their idle update and compare its isLight with the world they were
 * constructed for. The sprite and world emitter effects remember what they last saw and act on a
 * change, while the death effect writes its emitter on each update.
 */
#include "WorldEffects.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/physics/ChildComponent.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

void WorldEffect::AISetActiveStates() { SetGatedIdleActive(); }

void WorldEffect::SetEmitter(bool active) const {
    if (World().HasComponent<ParticleEmitterComponent>(entity))
        World().GetComponent<ParticleEmitterComponent>(entity).emitterActive = active;
}

// ---- AnimateOn ----------------------------------------------------------------------------

void AnimateOnWorld::AIIdleUpdate() {
    EcsWorld& world = World();
    const Entity parent = Parent();
    if (Scripts::Exists(parent)) FollowParent();
    const bool light = PlayerStatus::Instance().isLight;
    const bool turned = light != rememberedLight;
    // The remembered value starts as true, so a first update in the dark world counts as a turn: a
    // dark effect plays then, a light one does not.
    rememberedLight = light;
    const bool hasAnimation = world.HasComponent<AnimationComponent>(entity);
    if (turned && InOwnWorld(light)) {
        if (hasAnimation) world.GetComponent<AnimationComponent>(entity).isAnimating = true;
        Scripts::SetSpriteAlpha(parent, 0.f);
        Scripts::SetSpriteAlpha(entity, 1.f);
        // Without an animation component the effect shows for this one update; the next finds it
        // stopped and swaps the sprites back.
        return;
    }
    const bool stopped = !hasAnimation || !world.GetComponent<AnimationComponent>(entity).isAnimating;
    // The alpha test makes the swap back happen once. Afterwards the effect's alpha is 0 and the
    // character's alpha is left to others.
    if (stopped && Scripts::SpriteAlpha(entity) != 0.f) {
        Scripts::SetSpriteAlpha(parent, 1.f);
        Scripts::SetSpriteAlpha(entity, 0.f);
    }
}

Entity AnimateOnWorld::Parent() const {
    if (!World().HasComponent<ChildComponent>(entity)) return NO_ENTITY;
    return World().GetComponent<ChildComponent>(entity).parent;
}

// Sits on the character and faces its way.
void AnimateOnWorld::FollowParent() const {
    auto& child = World().GetComponent<ChildComponent>(entity);
    child.localPosition = {0.f, 0.f};
    child.localScale = {PlayerStatus::Instance().facingLeft ? -1.f : 1.f, 1.f};
    child.isDirty = true;
}

// ---- ActivateOn ---------------------------------------------------------------------------

void ActivateOnWorld::AIIdleUpdate() {
    const PlayerStatus& status = PlayerStatus::Instance();
    // The emitter is written when the flash or the world changes; until the first change it keeps
    // the state it was created with.
    if (status.teleportAnimPlaying != rememberedAnimation) {
        rememberedAnimation = status.teleportAnimPlaying;
        SetEmitter(InOwnWorld(rememberedLight) && !rememberedAnimation);
    }
    if (status.isLight != rememberedLight) {
        rememberedLight = status.isLight;
        SetEmitter(InOwnWorld(rememberedLight));
    }
}

// ---- ActivateOnDeath ----------------------------------------------------------------------

void ActivateOnDeathWorld::AIIdleUpdate() {
    const PlayerStatus& status = PlayerStatus::Instance();
    SetEmitter(status.isDead && InOwnWorld(status.isLight));
}

}  // namespace Vantor
