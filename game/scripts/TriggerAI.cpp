/*
 * Reacts once to the player entering: it shows the closed look, starts the next patrol and applies
 * the player trigger rule.
 */
#include "TriggerAI.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "game/LogicSystem.h"

namespace Vantor {

void TriggerAI::OnTriggerEnter(Entity other) {
    if (!GameIsPlaying() || !IsPlayer(other) || triggered) return;
    // Stays set, so later entries are ignored.
    triggered = true;
    EcsWorld& world = World();
    if (world.HasComponent<SpriteComponent>(entity)) {
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        // The path and the loaded texture change together so both name the same image.
        sprite.texturePath = CLOSED_TEXTURE;
        sprite.texture = TextureManager::Instance().GetTexture(CLOSED_TEXTURE);
    }
    if (world.HasComponent<AnimationComponent>(entity)) {
        auto& animation = world.GetComponent<AnimationComponent>(entity);
        animation.currentFrame = 0;
        // Lets the animation end after one run.
        animation.looping = false;
    }
    if (auto logic = world.GetSystem<LogicSystem>()) logic->StartNextPatrol();
    ApplyPlayerTriggerRule(other);
}

}  // namespace Vantor
