/*
 * Gathers the texture paths that living entities refer to and hands them to the texture cache as
 * the list to keep.
 */
#include "SceneTextures.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

std::set<std::string> SceneTexturePaths() {
    EcsWorld& world = World();
    std::set<std::string> paths;
    for (const Entity entity : world.GetActiveEntities()) {
        if (world.HasComponent<SpriteComponent>(entity))
            paths.insert(world.GetComponent<SpriteComponent>(entity).texturePath);
        // An emitter's image counts even while no particle shows it, so a later spawn finds it
        // still cached.
        if (world.HasComponent<ParticleEmitterComponent>(entity))
            paths.insert(world.GetComponent<ParticleEmitterComponent>(entity).texturePath);
    }
    paths.erase(std::string());
    return paths;
}

void ReleaseTexturesTheSceneDoesNotUse() { TextureManager::Instance().ReleaseExcept(SceneTexturePaths()); }

}  // namespace Vantor
