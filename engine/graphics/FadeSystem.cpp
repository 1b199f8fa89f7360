/*
 * Moves the alpha of sprites with a fade component a fixed step per update until it reaches its
 * limit, then clears isFading. Receive sets that flag again, so an event restarts a finished fade.
 */
#include "FadeSystem.h"

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/SpriteComponent.h"

namespace Vantor {

void FadeSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<FadeSystem>(MakeSignature<SpriteComponent, FadeComponent>());
}

void FadeSystem::Update() {
    EcsWorld& world = World();
    // Alpha moves 1.5 x velocity per second; it may pass its limit by one step before the
    // next step clamps it and ends the fade.
    for (Entity entity : entities) {
        auto& fade = world.GetComponent<FadeComponent>(entity);
        if (!fade.isFading) continue;
        float& alpha = world.GetComponent<SpriteComponent>(entity).colour.a;
        // The factors 0.01 and 150 combine to 1.5: velocity 2 gives a step of 3 x FIXED_DT.
        const float step = fade.fadeVelocity * 0.01f * FIXED_DT * 150.f;
        if (fade.fadingIn) {
            // An alpha of exactly 1 still takes a step; the fade ends on the update that finds it
            // above 1.
            if (alpha <= 1.f) {
                alpha += step;
            } else {
                alpha = 1.f;
                fade.isFading = false;
            }
        } else {
            if (alpha > 0.f) {
                alpha -= step;
            } else {
                alpha = 0.f;
                fade.isFading = false;
            }
        }
    }
}

void FadeSystem::Shutdown() {}

void FadeSystem::Receive(Event& event) {
    if (event.GetEventType() != EV_FADE) return;
    auto* fade = dynamic_cast<FadeEvent*>(&event);
    // Events for entities outside this system's set, such as NO_ENTITY, are ignored.
    if (!fade || !entities.count(fade->entity)) return;
    World().GetComponent<FadeComponent>(fade->entity).isFading = true;
}

}  // namespace Vantor
