#pragma once
#include "engine/core/System.h"

namespace Vantor {

class AnimationSystem : public ListeningSystem {
public:
    AnimationSystem() : ListeningSystem(ANIMATION_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Puts every animation at its starting frame when a level starts.
    void StartLevel();
};

}  // namespace Vantor
