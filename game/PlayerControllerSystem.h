#pragma once
#include "engine/core/System.h"

namespace Vantor {

class PlayerControllerSystem : public ListeningSystem {
public:
    PlayerControllerSystem() : ListeningSystem(PLAYER_CONTROLLER_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
