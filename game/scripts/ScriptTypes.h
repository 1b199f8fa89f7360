#pragma once
// One row per script type: the id level files store (AIType), the class's name, the
// inspector's label, how the script is made, and the designer's numbers it reads. The
// factory, the inspector's list and the table the level generators read
// (Resources/ScriptTypes.json, written by `vantor --script-types`) all come from these rows.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Types.h"
#include "game/AIType.h"

namespace Vantor {

class LogicComponent;
class ScriptComponent;
class StatsComponent;

// A number or text a script reads from its entity's stats. Several scripts give a stats
// field a meaning of their own (a light's flicker range is kept in "health"): `storedIn`
// names the field that holds it in level files and the inspector.
struct ScriptParameter {
    const char* name;
    const char* storedIn;
    const char* unit;
    const char* defaultValue;  // what the script uses when the field is left at its default
};

using ScriptMaker = std::shared_ptr<ScriptComponent> (*)(Entity, const LogicComponent&, const StatsComponent&);

struct ScriptType {
    AIType id;
    const char* name;  // the AIType enumerator's name
    const char* className;
    const char* label;
    ScriptMaker make;
    std::span<const ScriptParameter> parameters;
};

// Every row, in id order: ScriptTypes()[n].id is AIType n.
std::span<const ScriptType> ScriptTypes();
// The row of a stored id, or null for a value no script has.
const ScriptType* FindScriptType(std::int32_t id);
// The inspector's label of a stored id ("" for an unknown one).
const char* ScriptLabel(std::int32_t id);
// The rows as JSON, for the level generators: an array of {"id", "name", "class", "label",
// "parameters": [{"name", "storedIn", "unit", "default"}]}, where "name" is the AIType name.
std::string ScriptTypesJson();

}  // namespace Vantor
