#pragma once
// A bar sprite that grows from its left edge as the level's souls are collected: its width
// eases toward the completion times FULL_WIDTH while its position shifts so the left edge
// stays put.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class ProgressBar : public ScriptComponent {
public:
    static constexpr float FULL_WIDTH = 282.5f;
    static constexpr float HALF_WIDTH = FULL_WIDTH / 2.f;
    // The share of the remaining width closed per second.
    static constexpr float EASE_RATE = 1.6f;

    // Starts with the bar's horizontal scale at 0.
    ProgressBar(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AISetActiveStates() override { SetGatedIdleActive(); }
    void AIIdleUpdate() override;

    float shownCompletion = 0.f;
    float offsetX = 0.f;
};

// The share of the current level's souls collected, 0 when the level has none.
float LevelCompletion();

}  // namespace Vantor
