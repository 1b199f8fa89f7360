#pragma once
// Marks the entity the game camera follows, with an offset from it.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class CameraComponent : public BaseComponent {
public:
    // Body: reservedVector x; y; offset x; y; cameraActive; each followed by ";".
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    glm::vec2 reservedVector{0.f, 0.f};  // carried in the text form; nothing reads it
    bool cameraActive = true;            // this entity is the camera's target
    glm::vec2 offset{0.f, 0.f};          // added to the target position
};

VANTOR_COMPONENT_ID(CameraComponent, 9)

}  // namespace Vantor
