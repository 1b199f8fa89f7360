#pragma once
// A clam that opens and shuts in a cycle of four phases: shut and solid while it snaps
// (0.4 s), held (2 s), opening and passable (0.4 s), held open (2 s). It prints its
// animation's current frame every frame.
#include <cstdint>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class CoralClam : public ScriptComponent {
public:
    static constexpr float MOVE_TIME = 0.4f;
    static constexpr float HOLD_TIME = 2.f;
    static constexpr std::int32_t PHASE_COUNT = 4;

    using ScriptComponent::ScriptComponent;
    void AISetActiveStates() override;
    void AIIdleUpdate() override;

    std::int32_t phase = 0;
    float timer = 0.f;

private:
    void EndPhase();
};

}  // namespace Vantor
