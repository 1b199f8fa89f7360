/*
 * Declares a listening system for circle colliders in which Init alone does work; the other
 * overrides are empty.
 */
#pragma once
#include "engine/core/System.h"

namespace Vantor {

class CircleCollisionSystem : public ListeningSystem {
public:
    CircleCollisionSystem() : ListeningSystem(CIRCLE_COLLISION_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
