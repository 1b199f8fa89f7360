#include "CursorSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/CursorComponent.h"

namespace Vantor {

void CursorSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CursorSystem>(MakeSignature<CursorComponent, TransformComponent>());
}

void CursorSystem::Update() {}

void CursorSystem::Shutdown() {}

void CursorSystem::Receive(Event&) {}

}  // namespace Vantor
