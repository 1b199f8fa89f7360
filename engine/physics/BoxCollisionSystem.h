#pragma once
#include "engine/core/System.h"

namespace Vantor {

class BoxCollisionSystem : public ListeningSystem {
public:
    BoxCollisionSystem() : ListeningSystem(BOX_COLLISION_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
