#pragma once
// Runs each scripted entity's behaviour and forwards collisions to it. It runs no scripts yet.
#include "engine/core/System.h"

namespace Vantor {

class LogicSystem : public ListeningSystem {
public:
    LogicSystem() : ListeningSystem(LOGIC_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
