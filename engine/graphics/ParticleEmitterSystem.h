#pragma once
#include "engine/core/System.h"

namespace Vantor {

class ParticleEmitterSystem : public ListeningSystem {
public:
    ParticleEmitterSystem() : ListeningSystem(PARTICLE_EMITTER_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
