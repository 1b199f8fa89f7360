#pragma once
// Position, size, rotation and draw order of an entity.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/AABB.h"
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class TransformComponent : public BaseComponent {
public:
    // Body: position x; position y; scale x; scale y; rotation; z  (e.g. 100;-50;64;32;0;3).
    std::string Serialize() override;
    // Missing pieces keep their current values; pieces beyond z are ignored.
    void Deserialize(const std::string& body) override;

    glm::vec2 position{0.f, 0.f};
    glm::vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // radians
    std::int32_t z = 0;    // higher is drawn in front
    AABB bounds;
    bool modified = false;  // set whenever the inspector changes or resets a value
    // Carried with every copy; nothing in the engine reads them yet.
    bool reservedFlag1 = false;
    bool reservedFlag2 = false;
};

VANTOR_COMPONENT_ID(TransformComponent, 2)

}  // namespace Vantor
