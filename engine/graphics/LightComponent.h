#pragma once
// A point light: its glow reaches `radius` world units around the entity's position.
#include <glm/vec4.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class LightComponent : public BaseComponent {
public:
    // Text form: lightActive;ambientFactor;radius;specularFactor;red;green;blue;alpha;
    // (radius before specular).
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    // Stored and edited; the light pass lights the entity either way.
    bool lightActive = true;
    float ambientFactor = 1.f;
    float specularFactor = 1.f;
    float radius = 1.f;
    glm::vec4 tint{1.f, 1.f, 1.f, 1.f};
};

VANTOR_COMPONENT_ID(LightComponent, 20)

}  // namespace Vantor
