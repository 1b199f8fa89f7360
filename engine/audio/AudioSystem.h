#pragma once
#include "engine/core/System.h"

namespace Vantor {

class AudioSystem : public ListeningSystem {
public:
    AudioSystem() : ListeningSystem(AUDIO_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
