#pragma once
#include "engine/core/System.h"

namespace Vantor {

class UISystem : public ListeningSystem {
public:
    UISystem() : ListeningSystem(UI_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
