/*
 * Compares the level's completion with a threshold on each idle update and starts a one-time
 * fade-in once it is met.
 */
#include "ProgressCheckpoint.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/scripts/ProgressBar.h"

namespace Vantor {

void ProgressCheckpoint::AIIdleUpdate() {
    constexpr float PERCENT = 100.f;
    // A speed of 25 means a share of 0.25 here; the flag keeps a marker from restarting its fade.
    if (done || LevelCompletion() < stats->speed / PERCENT) return;
    EcsWorld& world = World();
    if (world.HasComponent<SpriteComponent>(entity))
        world.GetComponent<SpriteComponent>(entity).colour = {1.f, 1.f, 1.f, 0.f};
    if (!world.HasComponent<FadeComponent>(entity)) return;
    auto& fade = world.GetComponent<FadeComponent>(entity);
    fade.isFading = true;
    fade.fadingIn = true;
    done = true;
}

}  // namespace Vantor
