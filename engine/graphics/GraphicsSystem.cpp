#include "GraphicsSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void GraphicsSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<GraphicsSystem>(MakeSignature<SpriteComponent, TransformComponent>());
}

void GraphicsSystem::Update() {}

void GraphicsSystem::Shutdown() {}

void GraphicsSystem::Receive(Event&) {}

}  // namespace Vantor
