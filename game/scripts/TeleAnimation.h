#pragma once
// The flash shown where the character lands after a teleport. A drop in the teleport charges
// starts it: its animation plays, the character shows half transparent and its children
// (except those tagged "tele") vanish, the camera holds and the controls freeze for 0.1 s.
// Once the flash's animation has ended it fades out, and when it has faded to nothing the
// character shows fully again.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

struct PlayerStatus;

class TeleAnimation : public ScriptComponent {
public:
    static constexpr float HOLD_TIME = 0.1f;
    static constexpr float CHARACTER_ALPHA_DURING = 0.5f;

    TeleAnimation(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AISetActiveStates() override;
    void AIIdleUpdate() override;

    float lastCharges = 0.f;
    float timer = 0.f;
    bool timerRunning = false;

private:
    void Start();
    void FinishFlash(PlayerStatus& status);
    bool AnimationPlaying() const;
};

}  // namespace Vantor
