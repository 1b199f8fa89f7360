#include "MaskingSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/SpriteComponent.h"

namespace Vantor {

void MaskingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<MaskingSystem>(MakeSignature<SpriteComponent, MaskingComponent>());
}

void MaskingSystem::Update() {
    EcsWorld& world = World();
    for (Entity entity : entities) {
        auto& mask = world.GetComponent<MaskingComponent>(entity);
        // Without a positive size there is no window to show: the sprite's window stays as
        // it was rather than becoming infinite.
        if (!mask.maskActive || mask.maskSizeX <= 0) continue;
        const double offset = mask.maskOffset;
        const double start = offset + mask.maskVelocity;
        const double end = offset + 1.0 / mask.maskSizeX + mask.maskVelocity;
        // Running past the end stops a mask that does not loop; a looping one keeps its offset.
        if (end > 1.0 && !mask.maskLooping) {
            mask.maskActive = false;
            mask.maskOffset = 0.f;
        }
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        sprite.maskWindow.x = static_cast<float>(start);
        sprite.maskWindow.y = static_cast<float>(end);
    }
}

void MaskingSystem::Shutdown() {}

void MaskingSystem::Receive(Event&) {}

}  // namespace Vantor
