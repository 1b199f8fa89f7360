#pragma once
#include "engine/core/System.h"

namespace Vantor {

class LightingSystem : public ListeningSystem {
public:
    LightingSystem() : ListeningSystem(LIGHTING_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
