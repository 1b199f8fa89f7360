#include "LogicSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"

namespace Vantor {

void LogicSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<LogicSystem>(MakeSignature<TransformComponent, LogicComponent, StatsComponent>());
}

void LogicSystem::Update() {}

void LogicSystem::Shutdown() {}

void LogicSystem::Receive(Event&) {}

}  // namespace Vantor
