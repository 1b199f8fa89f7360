#include "EditorSystem.h"

#include "engine/core/EcsWorld.h"

namespace Vantor {

void EditorSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<EditorSystem>(MakeSignature<>());
}

void EditorSystem::Update() {}

void EditorSystem::Shutdown() {}

void EditorSystem::Receive(Event&) {}

}  // namespace Vantor
