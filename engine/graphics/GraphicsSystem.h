#pragma once
#include "engine/core/System.h"

namespace Vantor {

class GraphicsSystem : public ListeningSystem {
public:
    GraphicsSystem() : ListeningSystem(GRAPHICS_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Horizontal mirror factor applied to player sprites.
    float facing = 1.0f;
};

}  // namespace Vantor
