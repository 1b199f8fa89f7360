#pragma once
// Finds the entity under the cursor for the editor and the menus. It picks nothing yet.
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
