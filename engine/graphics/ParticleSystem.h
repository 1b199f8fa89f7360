#pragma once
#include "engine/core/System.h"

namespace Vantor {

class ParticleSystem : public ListeningSystem {
public:
    ParticleSystem() : ListeningSystem(PARTICLE_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
