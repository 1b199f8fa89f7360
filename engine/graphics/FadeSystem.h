/*
 * Steps sprite alpha on each update for entities with a fade, which an event can restart.
 */
#pragma once
#include "engine/core/System.h"

namespace Vantor {

class FadeSystem : public ListeningSystem {
public:
    FadeSystem() : ListeningSystem(FADE_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
