#pragma once
// Marks the crosshair entity that follows the mouse.
#include <sstream>
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class CursorComponent : public BaseComponent {
public:
    // Body: reservedX;reservedY with no trailing ";". Reading leaves both values as they are.
    std::string Serialize() override {
        std::ostringstream out;
        out << reservedX << ';' << reservedY;
        return out.str();
    }
    void Deserialize(const std::string&) override {}

    float reservedX = 0.f;  // no effect on behaviour
    float reservedY = 0.f;
};

VANTOR_COMPONENT_ID(CursorComponent, 12)

}  // namespace Vantor
