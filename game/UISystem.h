#pragma once
// Keeps interface entities fixed on screen while the camera moves. It moves nothing yet.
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
