#pragma once
// A line of text drawn in the world at the entity's position, sized by its scale.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class TextComponent : public BaseComponent {
public:
    // Text form: red;green;blue;alpha;text; — a ";" inside the text ends it.
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    glm::vec4 textColour{0.f, 0.f, 0.f, 0.f};
    std::string text;
};

VANTOR_COMPONENT_ID(TextComponent, 14)

}  // namespace Vantor
