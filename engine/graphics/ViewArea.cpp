/*
 * Holds the one shared view record and computes the visible rectangle from camera and application
 * state, returning it without storing it there.
 */
#include "ViewArea.h"

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"

namespace Vantor {

ViewArea& ViewArea::Instance() {
    static ViewArea area;
    return area;
}

AABB ComputeViewRectangle() {
    const glm::vec2 centre = CameraState::Instance().position;
    const glm::vec2 half{appState.viewHalfWidth, appState.viewHalfHeight};
    AABB view;
    view.min = centre - half;
    view.max = centre + half;
    return view;
}

}  // namespace Vantor
