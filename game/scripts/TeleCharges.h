#pragma once
// The three teleport-charge pips of the interface. Pip N shows while the character has at
// least N charges: every change of the charge count fades it in or out, and 5 s after the
// last change it fades out (again every 5 s). The remembered count starts at 0, so a level
// start shows the full pips for 5 s.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class TeleChargePip : public ScriptComponent {
public:
    static constexpr float SHOW_TIME = 5.f;

    TeleChargePip(Entity owner, const LogicComponent& logic, const StatsComponent& stats, float threshold)
        : ScriptComponent(owner, logic, stats), threshold(threshold) {}
    void AISetActiveStates() override;
    void AIIdleUpdate() override;

    float shownCharges = 0.f;
    float timer = 0.f;

private:
    float threshold;
};

class TeleCharge1 : public TeleChargePip {
public:
    TeleCharge1(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
        : TeleChargePip(owner, logic, stats, 1.f) {}
};

class TeleCharge2 : public TeleChargePip {
public:
    TeleCharge2(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
        : TeleChargePip(owner, logic, stats, 2.f) {}
};

class TeleCharge3 : public TeleChargePip {
public:
    TeleCharge3(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
        : TeleChargePip(owner, logic, stats, 3.f) {}
};

}  // namespace Vantor
