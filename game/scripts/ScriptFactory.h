#pragma once
// Makes the script object of an AIType.
#include <memory>

#include "engine/core/Types.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

// A new script for the entity, of the class its `logic.aiType` names (the script table's
// row). An unknown value gets a plain ScriptComponent, with one message per value.
std::shared_ptr<ScriptComponent> CreateScript(Entity entity, const LogicComponent& logic, const StatsComponent& stats);

}  // namespace Vantor
