#pragma once
// The one game camera: bounds, position, depth and zoom.
#include <glm/vec2.hpp>

namespace Vantor {

struct CameraState {
    static CameraState& Instance();

    glm::vec2 minBounds{-1600.f, -1600.f};
    glm::vec2 maxBounds{1600.f, 1600.f};
    glm::vec2 position{0.f, 0.f};
    int depth = 0;
    float zoom = 1.f;
    float levelZoom = 1.f;
};

}  // namespace Vantor
