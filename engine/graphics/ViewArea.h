#pragma once
// The visible world rectangle, rewritten every frame by the renderer, and the cursor's
// world and editor-viewport positions.
#include <glm/vec2.hpp>

#include "engine/core/AABB.h"

namespace Vantor {

struct ViewArea {
    static ViewArea& Instance();

    AABB bounds;
    glm::vec2 cursorWorld{0.f, 0.f};
    glm::vec2 viewportCursor{0.f, 0.f};
};

// The camera's visible rectangle: its position -/+ the view's half extents.
AABB ComputeViewRectangle();

}  // namespace Vantor
