#pragma once
// The one game camera: bounds, position, depth, zoom and the axes of its view. The camera
// system writes it; the renderers and the level files read it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vantor {

struct CameraState {
    static CameraState& Instance();

    glm::vec2 minBounds{-1600.f, -1600.f};
    glm::vec2 maxBounds{1600.f, 1600.f};
    glm::vec2 position{0.f, 0.f};
    int depth = 0;
    float zoom = 1.f;
    float levelZoom = 1.f;
    // Camera axes and the shake's roll; the renderers build the view matrix from them.
    glm::vec3 front{0.f, 0.f, -1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    float shakeRoll = 0.f;
};

}  // namespace Vantor
