#pragma once
#include "engine/core/System.h"

namespace Vantor {

class SoulSystem : public ListeningSystem {
public:
    SoulSystem() : ListeningSystem(SOUL_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
