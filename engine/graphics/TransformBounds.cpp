/*
 * Derives a transform's box from its position, scale and rotation, and tests two boxes for
 * contact.
 */
#include "TransformBounds.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

void UpdateTransformBounds(TransformComponent& transform) {
    const glm::vec2 scale = transform.scale;
    // A negative scale mirrors the quad; absolute values keep min from passing max.
    glm::vec2 half{std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f};
    if (std::fabs(transform.rotation) > 0.0001f) {
        const float larger = std::max(scale.x, scale.y);
        half = glm::vec2(std::fabs(larger) * 0.5f);
    }
    transform.bounds.min = transform.position - half;
    transform.bounds.max = transform.position + half;
}

bool BoxesTouchOrOverlap(const AABB& a, const AABB& b) {
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y);
}

}  // namespace Vantor
