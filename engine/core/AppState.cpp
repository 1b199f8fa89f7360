/*
 * Turns clock stamps into seconds and seconds into fixed steps, and derives the view extents and
 * projection from the zoom.
 */
#include "AppState.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Vantor {

AppState appState;
float FIXED_DT = 1.0f / 60.0f;
float frameDelta = 0.0f;
std::int32_t stepIndex = 0;

float MeasureFrameDelta(std::int64_t startNs, std::int64_t endNs) {
    // Integer division drops what is left below a microsecond: 1999 ns counts as 1.
    const std::int64_t micros = (endNs - startNs) / 1000;
    return static_cast<float>(micros) / 1000000.0f;
}

std::int32_t AccumulateSteps(AppState& state, float delta) {
    state.accumulator += delta;
    if (state.accumulator > MAX_ACCUMULATED_TIME) state.accumulator = MAX_ACCUMULATED_TIME;
    std::int32_t steps = 0;
    while (state.accumulator >= FIXED_DT) {
        state.accumulator -= FIXED_DT;
        ++steps;
    }
    return steps;
}

void UpdateProjection(AppState& state, float zoom) {
    state.viewHalfWidth = WORLD_VIEW_WIDTH * 0.5f * zoom;
    // aspectRatio acts as height over width: 0.5 at zoom 1 gives half extents of 1000 by 500.
    state.viewHalfHeight = state.aspectRatio * WORLD_VIEW_WIDTH * 0.5f * zoom;
    state.projection =
        glm::ortho(-state.viewHalfWidth, state.viewHalfWidth, -state.viewHalfHeight, state.viewHalfHeight, -24.0f, 24.0f);
}

}  // namespace Vantor
