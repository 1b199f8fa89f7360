#pragma once
#include "engine/core/System.h"

namespace Vantor {

class PickingSystem : public ListeningSystem {
public:
    PickingSystem() : ListeningSystem(PICKING_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
