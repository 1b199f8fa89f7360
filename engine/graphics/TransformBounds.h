#pragma once
// The box by which culling, hovering and picking test a transform.
#include "engine/core/TransformComponent.h"

namespace Vantor {

// Recomputes `transform.bounds`: the scaled quad around the position; a rotated transform
// gets a square on the larger signed scale value instead of its rotated corners.
void UpdateTransformBounds(TransformComponent& transform);

// Touching counts as overlapping.
bool BoxesTouchOrOverlap(const AABB& a, const AABB& b);

}  // namespace Vantor
