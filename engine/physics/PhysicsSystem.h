#pragma once
// Moves every entity with a rigid body and a transform once per fixed step, under gravity and
// the forces waiting in the ForceManager.
#include <glm/vec2.hpp>

#include "engine/core/System.h"

namespace Vantor {

class PhysicsSystem : public ListeningSystem {
public:
    static constexpr float TELEPORT_PUSH = 11000.f;

    PhysicsSystem() : ListeningSystem(PHYSICS_SYSTEM) {}

    // Sets the signature and listens.
    void Init() override;
    // One physics step of FIXED_DT x timeScale seconds.
    void Update() override;
    void Shutdown() override;
    // The teleport push, and the force listing on a right-button click.
    void Receive(Event& event) override;

    // World units (pixels) per second squared; a body's gravityScale multiplies it.
    glm::vec2 gravity{0.f, -1250.f};
    bool gravityEnabled = true;

private:
    void AddPlayerDrive();
    void ApplyForces();
    void Integrate(float step);
    void Teleport(Entity entity, glm::vec2 target);
};

}  // namespace Vantor
