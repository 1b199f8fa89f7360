/*
 * Drives an entity from waypoint to waypoint through the target queue. AIInit copies the
 * waypoints, places the entity on the first and queues the second. AIPatrolUpdate either counts
 * down a wait or steps toward the front target, and calls Arrive once it is close enough; Arrive
 * queues the next waypoint and starts the wait.
 */
#include "PatrolAI.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

PatrolAI::PatrolAI(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent)
    : ScriptComponent(owner, logicComponent, statsComponent) {
    PatrolAI::AIInit();
}

void PatrolAI::AIInit() {
    EcsWorld& world = World();
    if (world.HasComponent<StatsComponent>(entity)) {
        const auto& stored = world.GetComponent<StatsComponent>(entity).waypoints;
        // The waypoints are appended, so a second call would double the list and queue another
        // target.
        waypoints.insert(waypoints.end(), stored.begin(), stored.end());
    }
    if (waypoints.empty()) ReportNoWaypoints();
    if (!waypoints.empty()) {
        if (world.HasComponent<TransformComponent>(entity)) {
            world.GetComponent<TransformComponent>(entity).position = waypoints.front();
        }
        if (waypoints.size() == 1) {
            // The only waypoint becomes its own target, and Arrive returns early for it, so no
            // wait ever starts.
            targets.push_back(waypoints[0]);
        } else {
            targets.push_back(waypoints[1]);
            currentWaypoint = 1;
        }
    }
    if (world.HasComponent<RigidbodyComponent>(entity)) {
        auto& body = world.GetComponent<RigidbodyComponent>(entity);
        body.isStatic = true;
        body.invMass = 0.f;
    }
    waitDuration = WAIT_DURATION;
    waitTimer = 0.f;
}

void PatrolAI::ReportNoWaypoints() const {
    // Reported once per run: a level may hold many such objects, and each behaves the same.
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::cerr << "Logic: the patrolling object \"" << World().GetHierarchyInfo(entity).name << "\" (entity " << entity
              << ") has no waypoints; it stays where it is\n";
}

void PatrolAI::AIPatrolUpdate() {
    if (!stats->isPatrolling) return;
    if (waitTimer > 0.f) {
        // Clamped so that the timer ends at exactly 0; movement resumes on the following frame.
        waitTimer = std::max(0.f, waitTimer - frameDelta * appState.timeScale);
        return;
    }
    EcsWorld& world = World();
    if (!world.HasComponent<TransformComponent>(entity) || !world.HasComponent<RigidbodyComponent>(entity)) return;
    SendEvent(ParentTransformEvent(entity), {PARENT_CHILD_SYSTEM});
    if (targets.empty()) {
        if (waypoints.size() < 2) return;
        targets.push_back(waypoints[0]);
    }
    // The transform is read again after the event: its handlers may add components.
    TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
    StepToward(transform.position, targets.front());
    for (Entity child : world.GetHierarchyInfo(entity).children)
        if (world.HasComponent<ChildComponent>(child)) world.GetComponent<ChildComponent>(child).followParent = true;

    const float reach = WaypointReach();
    const glm::vec2 offset = targets.front() - transform.position;
    // Compares squares to avoid a root, and strictly: with a reach of 5, an offset of (3, 3)
    // arrives (25 > 18) while (3, 4) does not (25 > 25).
    if (reach * reach > glm::dot(offset, offset)) Arrive(transform);
}

void PatrolAI::Arrive(TransformComponent& transform) {
    if (waypoints.size() < 2) return;
    const glm::vec2 reached = targets.front();
    targets.pop_front();
    // Wraps to the start: with three waypoints, index 2 is followed by (2 + 1) % 3 = 0.
    currentWaypoint = (currentWaypoint + 1) % waypoints.size();
    const glm::vec2 next = waypoints[currentWaypoint];
    targets.push_back(next);
    // Taking the absolute value first keeps the size and sets only the sign. A next waypoint with
    // the same x counts as left.
    transform.scale.x = next.x > reached.x ? std::abs(transform.scale.x) : -std::abs(transform.scale.x);
    waitTimer = waitDuration;
}

}  // namespace Vantor
