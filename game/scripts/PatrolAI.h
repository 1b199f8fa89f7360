#pragma once
// Walks its entity along the stats' waypoints in order, cycling, and waits at each one. It
// starts on waypoint 0 heading for waypoint 1, moves only while `isPatrolling` is set, and a
// single waypoint keeps it in place. Physics never moves it: its rigid body is made static.
#include <vector>

#include <glm/vec2.hpp>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class TransformComponent;

class PatrolAI : public ScriptComponent {
public:
    static constexpr float WAIT_DURATION = 2.f;

    PatrolAI(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AIInit() override;
    void AISetActiveStates() override { SetGatedPatrolActive(); }
    void AIPatrolUpdate() override;

    std::vector<glm::vec2> waypoints;
    std::size_t currentWaypoint = 0;  // the waypoint at the front of `targets`
    float waitDuration = WAIT_DURATION;
    float waitTimer = 0.f;

private:
    void ReportNoWaypoints() const;
    // The front target is reached: queue the next waypoint, face it and start waiting.
    void Arrive(TransformComponent& transform);
};

}  // namespace Vantor
