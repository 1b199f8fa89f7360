#include "FontSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/graphics/TextComponent.h"
#include "engine/serialization/TransformComponent.h"

namespace Vantor {

void FontSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<FontSystem>(MakeSignature<TextComponent, TransformComponent>());
}

void FontSystem::Update() {}

void FontSystem::Shutdown() {}

void FontSystem::Receive(Event&) {}

}  // namespace Vantor
