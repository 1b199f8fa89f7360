#pragma once
// Moves the one game camera (CameraState) every fixed step: while following it eases towards
// the entity whose CameraComponent is active, kept inside the level's camera bounds; in
// shake mode it holds a base position and shakes around it. In the editor the arrow keys,
// F1 / F2 and the middle mouse button steer it instead.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/System.h"

namespace Vantor {

struct CameraState;

class CameraSystem : public ListeningSystem {
public:
    CameraSystem() : ListeningSystem(CAMERA_SYSTEM) {}

    // Sets the signature, listens, and derives the view axes into CameraState.
    void Init() override;
    // One camera step of FIXED_DT (not scaled by the time scale).
    void Update() override;
    void Shutdown() override {}
    // Editor camera keys (KeyPressEvent) and shake starts (CameraShakeEvent).
    void Receive(Event& event) override;

    // The entity the camera follows: the smallest one whose CameraComponent is active, or
    // NO_ENTITY.
    Entity FindTarget() const;

    glm::vec3 worldUp{0.f, 1.f, 0.f};
    glm::vec3 right{1.f, 0.f, 0.f};
    // Copy of the camera position taken while following; the centre of a shake.
    glm::vec2 basePosition{0.f, 0.f};
    float followSpeed = 1.6f;
    std::int32_t shakeRange = 180;
    // Degrees are counted in whole steps but used as radians.
    std::int32_t shakeAngle = 0;
    float shakeInterval = 0.05f;
    float shakeMagnitude = 0.f;
    float shakeTimer = 0.f;
    glm::vec2 shakeOffset{0.f, 0.f};
    // While set the camera follows nothing (the editor steers it).
    bool editorCameraEnabled = false;
    // Follow mode; cleared by scripted sequences for shake mode, set again by every level load.
    bool followEnabled = true;

private:
    void TickShake(CameraState& camera);
    void Follow(CameraState& camera, Entity target) const;
    void SteerByKey(std::int32_t key);
    // A pseudo-random integer from 0 to 32767, from the game's one random source.
    std::int32_t RandomWord();
};

}  // namespace Vantor
