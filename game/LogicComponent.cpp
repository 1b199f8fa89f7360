#include "LogicComponent.h"

#include <cstdint>
#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string LogicComponent::Serialize() {
    std::ostringstream out;
    out << static_cast<std::int32_t>(aiType) << ';' << static_cast<std::int32_t>(currentState) << ';'
        << states.size() << ';';
    for (auto state = states.rbegin(); state != states.rend(); ++state) {
        if (state != states.rbegin()) out << ';';
        out << static_cast<std::int32_t>(*state);
    }
    return out.str();
}

void LogicComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    std::int32_t value = 0;
    if (reader.Int(value)) aiType = static_cast<AIType>(value);
    if (reader.Int(value)) currentState = static_cast<AIState>(value);
    std::int32_t count = 0;
    if (!reader.Int(count)) return;
    // The list is rebuilt, so reading into a component that already has states does not append.
    states.clear();
    // The count cannot ask for more states than the text holds.
    for (std::int32_t read = 0; read < count && !reader.AtEnd(); ++read)
        if (reader.Int(value)) states.insert(states.begin(), static_cast<AIState>(value));
}

}  // namespace Vantor
