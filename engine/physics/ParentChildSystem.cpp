#include "ParentChildSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/serialization/TransformComponent.h"
#include "engine/physics/ChildComponent.h"

namespace Vantor {

void ParentChildSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParentChildSystem>(MakeSignature<TransformComponent, ChildComponent>());
}

void ParentChildSystem::Update() {}

void ParentChildSystem::Shutdown() {}

void ParentChildSystem::Receive(Event&) {}

}  // namespace Vantor
