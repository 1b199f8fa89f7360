#pragma once
#include "engine/core/System.h"

namespace Vantor {

class ParentChildSystem : public ListeningSystem {
public:
    ParentChildSystem() : ListeningSystem(PARENT_CHILD_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
