/*
 * Declares a listening system registered as COLLISION_SYSTEM that sets its component signature in
 * Init and steps nothing.
 */
#pragma once
#include "engine/core/System.h"

namespace Vantor {

class CollisionSystem : public ListeningSystem {
public:
    CollisionSystem() : ListeningSystem(COLLISION_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
