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

    // Sets the signature, listens, and sets the game's gravity.
    void Init() override;
    // One physics step of FIXED_DT x timeScale seconds.
    void Update() override;
    void Shutdown() override;
    // The teleport push, and the force listing on a right-button click.
    void Receive(Event& event) override;

    glm::vec2 gravity{0.f, -9.81f};
    bool gravityEnabled = true;

private:
    void AddPlayerDrive();
    void ApplyForces();
    void Integrate(float step);
    void Teleport(Entity entity, glm::vec2 target);
};

}  // namespace Vantor
