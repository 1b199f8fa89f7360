#pragma once
// Queries along a segment through the boxes of the box collision system: the player's aim asks
// where a teleport stops and which creature it points at.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Types.h"

namespace Vantor {

class BoxCollider2DComponent;
class BoxCollisionSystem;

// The smallest fraction t, with 0 < t < `below`, of `ray` from `origin` at which the ray meets
// the line of one of the box's four edges (the order the collision geometry walks them);
// `below` when none does. The lines run past the box's corners, so a ray that passes beside a
// box can meet one of them.
float NearestEdgeFraction(glm::vec2 origin, glm::vec2 ray, const BoxCollider2DComponent& box, float below = 1.f);

// Walks the boxes of `boxes` in ascending entity order. A box is visited when `accept` takes
// its entity and the segment from `origin` to `end`, as it stands when the box's turn comes,
// crosses it (SegmentCrossesBox). `visit` may shorten the segment by moving `end`.
void WalkSegment(const BoxCollisionSystem& boxes, glm::vec2 origin, glm::vec2& end,
                 const std::function<bool(Entity)>& accept,
                 const std::function<void(Entity, const BoxCollider2DComponent&)>& visit);

}  // namespace Vantor
