#pragma once
// Bounding volumes embedded in the 2D collider components.
#include <glm/vec2.hpp>

namespace Vantor {

// Offsets of a bounding volume from its entity's transform.
class BaseCollider {
public:
    virtual ~BaseCollider() = default;

    glm::vec2 scaleOffset{0.f, 0.f};   // added to the transform scale to give the box size
    glm::vec2 centerOffset{0.f, 0.f};  // added to the transform position to give the centre
};

// Axis-aligned box; `min` and `max` are the world-space corners.
class AABB : public BaseCollider {
public:
    glm::vec2 min{0.f, 0.f};
    glm::vec2 max{0.f, 0.f};
};

}  // namespace Vantor
