#pragma once
#include <glm/vec2.hpp>

#include "engine/core/AABB.h"

namespace Vantor {

// Circle in world space. No running step recomputes `center`, so it keeps the value it was
// created with; debug drawing draws circles around it.
class BoundingCircle : public BaseCollider {
public:
    float radius = 0.f;
    glm::vec2 center{0.f, 0.f};
};

}  // namespace Vantor
