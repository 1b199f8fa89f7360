/*
 * Looks up the row for an entity's AI type and calls its make function, with a plain
 * ScriptComponent as the fallback, so an unknown value still yields a script object.
 */
#include "ScriptFactory.h"

#include <iostream>
#include <set>

#include "game/scripts/ScriptTypes.h"

namespace Vantor {

namespace {

std::shared_ptr<ScriptComponent> UnknownType(Entity entity, const LogicComponent& logic, const StatsComponent& stats) {
    static std::set<std::int32_t> reported;
    const auto value = static_cast<std::int32_t>(logic.aiType);
    // The set outlives the call, and insert reports true only for a value it did not hold yet.
    if (reported.insert(value).second)
        std::cerr << "Logic: unknown AI type " << value << "; its entities get a script without behaviour\n";
    return std::make_shared<ScriptComponent>(entity, logic, stats);
}

}  // namespace

std::shared_ptr<ScriptComponent> CreateScript(Entity entity, const LogicComponent& logic, const StatsComponent& stats) {
    const ScriptType* type = FindScriptType(static_cast<std::int32_t>(logic.aiType));
    return type ? type->make(entity, logic, stats) : UnknownType(entity, logic, stats);
}

}  // namespace Vantor
