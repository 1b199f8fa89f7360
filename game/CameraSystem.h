#pragma once
#include <glm/vec3.hpp>

#include "engine/core/System.h"

namespace Vantor {

class CameraSystem : public ListeningSystem {
public:
    CameraSystem() : ListeningSystem(CAMERA_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Camera axes and the shake's roll; the renderers build the view matrix from them.
    glm::vec3 front{0.f, 0.f, -1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    float shakeRoll = 0.f;
};

}  // namespace Vantor
