/*
 * Times the current phase and, once it is over, sets the animation and the box collider for the
 * next one, going from phase 3 back to 0. An entity without an animation or a box still runs
 * through the phases.
 */
#include "CoralClam.h"

#include <string>

#include "engine/core/EcsWorld.h"
#include "engine/core/Logging.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
// Phases 0 and 2 animate, 1 and 3 hold.
bool Holding(std::int32_t phase) { return phase % 2 == 1; }

void SetBoxState(Entity entity, ColliderState state) {
    if (World().HasComponent<BoxCollider2DComponent>(entity)) World().GetComponent<BoxCollider2DComponent>(entity).state = state;
}
}  // namespace

void CoralClam::AISetActiveStates() { SetGatedIdleActive(); }

void CoralClam::AIIdleUpdate() {
    EcsWorld& world = World();
    const bool animated = world.HasComponent<AnimationComponent>(entity);
    if (animated) Log(LogLevel::Trace, "Coral Clam", std::to_string(world.GetComponent<AnimationComponent>(entity).currentFrame));
    timer += Scripts::ScaledDelta();
    if (timer > (Holding(phase) ? HOLD_TIME : MOVE_TIME)) EndPhase();
}

void CoralClam::EndPhase() {
    EcsWorld& world = World();
    AnimationComponent* animation =
        world.HasComponent<AnimationComponent>(entity) ? &world.GetComponent<AnimationComponent>(entity) : nullptr;
    // Here phase is still the one that is ending: the end of a hold starts the animation, the end
    // of a move stops it.
    if (animation) animation->isAnimating = Holding(phase);
    // The box stays a trigger through phases 2 and 3, until the end of phase 3 makes it solid
    // again.
    if (phase == 1) SetBoxState(entity, TRIGGER);
    if (phase == 3) {
        if (animation) animation->currentFrame = 0;
        SetBoxState(entity, AWAKE);
    }
    phase = (phase + 1) % PHASE_COUNT;
    timer = 0.f;
}

}  // namespace Vantor
