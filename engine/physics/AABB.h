#pragma once
// Axis-aligned box in world units.
#include <glm/vec2.hpp>

namespace Vantor {

struct AABB {
    glm::vec2 min{0.f, 0.f};
    glm::vec2 max{0.f, 0.f};
};

}  // namespace Vantor
