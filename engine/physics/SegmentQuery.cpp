#include "SegmentQuery.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/Geometry.h"

namespace Vantor {

namespace {

struct Edge {
    glm::vec2 start;
    glm::vec2 end;
};

// The fraction of `ray` (from `origin`) at which it meets the line of `edge`; infinite when
// parallel.
float EdgeFraction(glm::vec2 origin, glm::vec2 ray, const Edge& edge) {
    const glm::vec2 normal{-(edge.end.y - edge.start.y), edge.end.x - edge.start.x};
    const float denominator = glm::dot(normal, ray);
    if (denominator == 0.f) return INFINITY;
    return glm::dot(edge.start - origin, normal) / denominator;
}

// True when the segment's bounding rectangle meets the box: a cheap test that every box the
// segment crosses passes, so the exact test runs only for the few near it.
bool NearSegment(glm::vec2 start, glm::vec2 end, const BoxCollider2DComponent& box) {
    return BoxesOverlap(glm::min(start, end), glm::max(start, end), box.aabb.min, box.aabb.max);
}

}  // namespace

float NearestEdgeFraction(glm::vec2 origin, glm::vec2 ray, const BoxCollider2DComponent& box, float below) {
    const glm::vec2 lo = box.aabb.min;
    const glm::vec2 hi = box.aabb.max;
    const Edge edges[4] = {{{lo.x, lo.y}, {lo.x, hi.y}},
                           {{lo.x, hi.y}, {hi.x, hi.y}},
                           {{hi.x, hi.y}, {hi.x, lo.y}},
                           {{hi.x, lo.y}, {lo.x, lo.y}}};
    float nearest = below;
    for (const Edge& edge : edges) {
        const float t = EdgeFraction(origin, ray, edge);
        if (t > 0.f && t < nearest) nearest = t;
    }
    return nearest;
}

void WalkSegment(const BoxCollisionSystem& boxes, glm::vec2 origin, glm::vec2& end,
                 const std::function<bool(Entity)>& accept,
                 const std::function<void(Entity, const BoxCollider2DComponent&)>& visit) {
    EcsWorld& world = World();
    for (Entity entity : boxes.entities) {
        const auto& box = world.GetComponent<BoxCollider2DComponent>(entity);
        if (!NearSegment(origin, end, box) || !accept(entity)) continue;
        if (SegmentCrossesBox(origin, end, box)) visit(entity, box);
    }
}

}  // namespace Vantor
