#pragma once
// Counts particle lifetimes down on every running fixed step and deletes spent particles.
#include "engine/core/System.h"

namespace Vantor {

class ParticleSystem : public ListeningSystem {
public:
    ParticleSystem() : ListeningSystem(PARTICLE_SYSTEM) {}

    void Init() override;
    // Each particle loses timeScale x FIXED_DT; at 0 or less it is queued for deletion.
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
