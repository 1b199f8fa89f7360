#pragma once
#include "engine/core/System.h"

namespace Vantor {

class CameraSystem : public ListeningSystem {
public:
    CameraSystem() : ListeningSystem(CAMERA_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
