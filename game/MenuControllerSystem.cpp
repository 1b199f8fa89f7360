#include "MenuControllerSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/UIComponent.h"

namespace Vantor {

void MenuControllerSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<MenuControllerSystem>(MakeSignature<TransformComponent, UIComponent, SpriteComponent>());
}

void MenuControllerSystem::Update() {}

void MenuControllerSystem::Shutdown() {}

void MenuControllerSystem::Receive(Event&) {}

}  // namespace Vantor
