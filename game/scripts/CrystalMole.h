#pragma once
// A mole the character rides through the rock between two holes ("CaveMole" prefabs at the
// ends of its route). A ride freezes the controls, waits 0.6 s while the first hole opens,
// tunnels towards the last waypoint and ends after 4.95 s with the rider dropped at the
// second hole. Between rides it waits at home. Without waypoints or its hole prefab it does
// nothing (with a message).
#include <vector>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class AnimationComponent;

class CrystalMole : public ScriptComponent {
public:
    static constexpr const char* HOLE_PREFAB = "CaveMole";
    static constexpr float DIG_DELAY = 0.6f;
    static constexpr float RIDE_TIME = 4.95f;

    CrystalMole(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIInit() override;
    // "Patrol" and "Idle" while the game runs.
    void AISetActiveStates() override;
    void AIPatrolUpdate() override;

    std::vector<glm::vec2> path;
    Entity holeA = NO_ENTITY;
    Entity holeB = NO_ENTITY;
    float rideTime = 0.f;
    bool riding = false;
    bool wasRidden = false;
    bool holeAReady = true;
    bool holeBReady = true;

private:
    Entity MakeHole(glm::vec2 position);
    AnimationComponent* HoleAnimation(Entity hole) const;
    void EndRide();
    void RearmHoles();
    // Steers by the rider: false when the path is too short to move on.
    bool FollowRider();
    void Play(Entity hole, bool forwards, std::int32_t fromFrame, std::int32_t toFrame) const;

    bool usable = false;
};

}  // namespace Vantor
