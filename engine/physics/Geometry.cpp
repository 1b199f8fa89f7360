/*
 * Computes axis-aligned box bounds and tests boxes and segments against them. The box tests read
 * the stored corners, so UpdateBoxBounds must run after a transform changes and before they are
 * asked.
 */
#include "Geometry.h"

#include <cmath>

#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"

namespace Vantor {

namespace {
std::uint64_t boundsVersion = 0;
}

std::uint64_t BoxBoundsVersion() { return boundsVersion; }

void UpdateBoxBounds(BoxCollider2DComponent& box, const TransformComponent& transform) {
    AABB& aabb = box.aabb;
    // A scale of -2 with an offset of 0.5 gives a size of 2.5; around centre 10 the box spans 8.75
    // to 11.25.
    const glm::vec2 size{std::fabs(std::fabs(transform.scale.x) + aabb.scaleOffset.x),
                         std::fabs(std::fabs(transform.scale.y) + aabb.scaleOffset.y)};
    const glm::vec2 centre = transform.position + aabb.centerOffset;
    aabb.min = centre - size / 2.f;
    aabb.max = centre + size / 2.f;
    ++boundsVersion;
}

bool BoxesOverlap(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB) {
    // Two boxes are apart as soon as one axis shows a gap.
    return !(minB.x > maxA.x || minA.x > maxB.x || minB.y > maxA.y || minA.y > maxB.y);
}

bool BoxesOverlap(const AABB& a, const AABB& b) { return BoxesOverlap(a.min, a.max, b.min, b.max); }

bool BoxesOverlap(const BoxCollider2DComponent& a, const BoxCollider2DComponent& b) {
    return BoxesOverlap(a.aabb, b.aabb);
}

bool SegmentCrossesEdge(glm::vec2 start, glm::vec2 end, glm::vec2 edgeStart, glm::vec2 edgeEnd) {
    const glm::vec2 d = edgeEnd - edgeStart;
    const glm::vec2 r = end - start;
    // Cross product of the two directions; 0 means parallel or a zero-length segment, and there is
    // no single crossing point to solve for.
    const float den = d.y * r.x - d.x * r.y;
    if (den == 0.f) return false;
    // u and v are the crossing's fractions along the segment and the edge. From (0,0) to (4,0)
    // against the edge (1,-1) to (1,1), den is 8, u 0.25 and v 0.5.
    const float u = ((edgeStart.x - start.x) * d.y - d.x * (edgeStart.y - start.y)) / den;
    const float v = ((edgeStart.x - start.x) * r.y - (edgeStart.y - start.y) * r.x) / den;
    return u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f;
}

bool SegmentCrossesBox(glm::vec2 start, glm::vec2 end, const BoxCollider2DComponent& box) {
    const glm::vec2 lo = box.aabb.min;
    const glm::vec2 hi = box.aabb.max;
    const glm::vec2 corners[5] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    for (int edge = 0; edge < 4; ++edge)
        if (SegmentCrossesEdge(start, end, corners[edge], corners[edge + 1])) return true;
    return false;
}

}  // namespace Vantor
