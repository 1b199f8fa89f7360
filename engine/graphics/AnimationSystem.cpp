#include "AnimationSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/AnimationComponent.h"

namespace Vantor {

void AnimationSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<AnimationSystem>(MakeSignature<SpriteComponent, AnimationComponent>());
}

void AnimationSystem::Update() {}

void AnimationSystem::Shutdown() {}

void AnimationSystem::StartLevel() {}

void AnimationSystem::Receive(Event&) {}

}  // namespace Vantor
