#pragma once
// Scenery that shows or hides itself while the character stands in its trigger:
// AppearOnCollide fades in on entry and out on exit, DisappearOnCollide the reverse.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class CollideFade : public ScriptComponent {
public:
    CollideFade(Entity owner, const LogicComponent& logic, const StatsComponent& stats, bool appearOnEntry)
        : ScriptComponent(owner, logic, stats), appearOnEntry(appearOnEntry) {}
    void OnTriggerEnter(Entity other) override;
    void OnTriggerExit(Entity other) override;

private:
    void FadeFor(Entity other, bool entering);
    bool appearOnEntry;
};

class AppearOnCollide : public CollideFade {
public:
    AppearOnCollide(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
        : CollideFade(owner, logic, stats, true) {}
};

class DisappearOnCollide : public CollideFade {
public:
    DisappearOnCollide(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
        : CollideFade(owner, logic, stats, false) {}
};

}  // namespace Vantor
