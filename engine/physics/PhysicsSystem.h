#pragma once
#include "engine/core/System.h"

namespace Vantor {

class PhysicsSystem : public ListeningSystem {
public:
    PhysicsSystem() : ListeningSystem(PHYSICS_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
