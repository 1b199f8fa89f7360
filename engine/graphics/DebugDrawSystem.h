/*
 * A listening system that hands DEBUG_DRAW_SYSTEM to its base and overrides the four system hooks.
 */
#pragma once
#include "engine/core/System.h"

namespace Vantor {

class DebugDrawSystem : public ListeningSystem {
public:
    DebugDrawSystem() : ListeningSystem(DEBUG_DRAW_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
