#include "UISystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/UIComponent.h"

namespace Vantor {

void UISystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<UISystem>(MakeSignature<UIComponent>());
}

void UISystem::Update() {}

void UISystem::Shutdown() {}

void UISystem::Receive(Event&) {}

}  // namespace Vantor
