#pragma once
// The geometric tests of the box collision step and the player's aiming.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/AABB.h"

namespace Vantor {

class BoxCollider2DComponent;
class TransformComponent;

// Recomputes the box's world corners from the transform: the size is the absolute transform
// scale plus the scale offset (made positive), the centre the position plus the centre
// offset. Rotation is ignored.
void UpdateBoxBounds(BoxCollider2DComponent& box, const TransformComponent& transform);

// Boxes that only touch overlap.
bool BoxesOverlap(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB);
bool BoxesOverlap(const AABB& a, const AABB& b);
bool BoxesOverlap(const BoxCollider2DComponent& a, const BoxCollider2DComponent& b);

// True when the segment from `start` to `end` crosses an edge of the box. A segment wholly
// inside the box, or parallel to every edge it meets, does not cross.
bool SegmentCrossesBox(glm::vec2 start, glm::vec2 end, const BoxCollider2DComponent& box);
// The same test against one edge from `edgeStart` to `edgeEnd`.
bool SegmentCrossesEdge(glm::vec2 start, glm::vec2 end, glm::vec2 edgeStart, glm::vec2 edgeEnd);

// Counts the UpdateBoxBounds calls, so the collision step notices bounds that an event
// listener recomputed while the step ran. Box bounds are only written through UpdateBoxBounds.
std::uint64_t BoxBoundsVersion();

}  // namespace Vantor
