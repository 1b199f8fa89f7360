#pragma once
// Creatures the character rides along their waypoints (the first waypoint is home):
// - CoralBubbleTransporter: starts when the character touches it, carries it to the last
//   waypoint, fades out over 2 s, drops the rider and comes home visible again;
// - CoralElementBubble: only a bubble of the other world can be ridden; it pauses 2 s at each
//   waypoint and at the last drops the rider and jumps home;
// - CrystalElementBeetle: patrols on its own, waits 2 s at the last waypoint, then drops its
//   rider, flies home and switches between the light and the dark world.
// The rider is carried as the creature's child. A creature with one waypoint stays there;
// one with none does nothing (with a message).
#include <vector>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class RideableCreature : public ScriptComponent {
public:
    static constexpr float RESPAWN_TIME = 2.f;

    RideableCreature(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    // Goes home, heads for the second waypoint, becomes static and stops patrolling.
    void AIInit() override;
    // "Patrol" while the game runs and the creature patrols.
    void AISetActiveStates() override;

    std::vector<glm::vec2> path;
    unsigned nextWaypoint = 1;
    bool tripEnded = false;
    float respawnTime = RESPAWN_TIME;
    float respawnTimer = 0.f;

protected:
    // Moves one step along the path; on reaching the target, heads for the next waypoint and
    // calls Arrived with whether the reached one was the last.
    void Travel();
    virtual void Arrived(bool last) = 0;
    // Counts the pause down; true while it lasts.
    bool Pausing();
    bool Ridden() const;
    // The character starts riding and the creature sets off.
    void TakeRider();
    void Tint(bool light) const;

    bool usable = false;
};

class CoralBubbleTransporter : public RideableCreature {
public:
    CoralBubbleTransporter(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIPatrolUpdate() override;
    void OnTriggerEnter(Entity other) override;

protected:
    void Arrived(bool last) override;
};

class CoralElementBubble : public RideableCreature {
public:
    CoralElementBubble(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    // Also tints the bubble by the world it collides with.
    void AIInit() override;
    // Also "Idle" while the game runs, so it patrols only where "Patrol" is listed first.
    void AISetActiveStates() override;
    void AIPatrolUpdate() override;
    void OnTriggerEnter(Entity other) override;

protected:
    void Arrived(bool last) override;
};

class CrystalElementBeetle : public RideableCreature {
public:
    CrystalElementBeetle(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    // Also puts it in the dark world, tints it and sets it patrolling.
    void AIInit() override;
    void AISetActiveStates() override;
    void AIPatrolUpdate() override;

protected:
    void Arrived(bool last) override;

private:
    void SwitchWorld() const;
    bool InLightWorld() const;
};

}  // namespace Vantor
