#pragma once
// The base of every script: the entity it belongs to, private copies of the entity's logic and
// stats components taken at creation, and the queue of points it moves toward. On its own it
// is the script of the types without behaviour: it sets "Idle", runs nothing, and applies the
// "Player" trigger rule.
#include <deque>
#include <memory>
#include <span>

#include <glm/vec2.hpp>

#include "engine/core/Types.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"
#include "game/scripts/ILogic.h"

namespace Vantor {

class ScriptComponent : public ILogic {
public:
    // The name a trigger's other side must carry, exactly, for the player rules.
    inline static const std::string PLAYER_NAME = "Player";
    // How long touching any trigger keeps the player from teleporting, seconds.
    static constexpr float TRIGGER_TELEPORT_DELAY = 0.16f;

    ScriptComponent(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AIInit() override {}
    void AIActiveStateUpdate() final;
    void AIDetect() override {}
    // The base shape: "Idle" unconditionally.
    void AISetActiveStates() override { SetIdleActive(); }
    void AIChaseUpdate() override {}
    void AIPatrolUpdate() override {}
    void AIIdleUpdate() override {}
    void HandleCollision(Event& event) final;
    void OnCollisionEnter(Entity) override {}
    void OnCollisionStay(Entity) override {}
    void OnCollisionExit(Entity) override {}
    // When `other` is named "Player", keeps the player from teleporting for a moment.
    void OnTriggerEnter(Entity other) override;
    void OnTriggerStay(Entity) override {}
    void OnTriggerExit(Entity) override {}

    // The effect entities whose sprite shows the character's idle hitch look; the logic system
    // retextures them after the world switches. Scripts that own such entities list them.
    virtual std::span<const Entity> HitchImages() const { return {}; }

    Entity entity;
    std::shared_ptr<LogicComponent> logic;
    std::shared_ptr<StatsComponent> stats;
    std::deque<glm::vec2> targets;

protected:
    // The four ways a script marks its states active; subclasses pick one in AISetActiveStates.
    // Base: "Idle" always.
    void SetIdleActive();
    // Gated idle: "Idle" while the game runs and is not paused.
    void SetGatedIdleActive();
    // Gated patrol: "Patrol" and "Idle" while the game runs and is not paused.
    void SetGatedPatrolActive();
    // Finder: while the game runs and is not paused, AIDetect, "Chase" when a target was
    // found, and "Idle".
    void SetFinderActive();

    // The movement rule of the movers: a step of `stats.speed` x 100 units per second of scaled
    // frame time from `position` straight toward `target`. Returns the unit direction, the
    // zero vector when the two points are equal (so no NaN reaches the position).
    glm::vec2 StepToward(glm::vec2& position, glm::vec2 target) const;
    // How near a mover must come to a waypoint for it to count as reached, in units, kept
    // in "sightRange".
    float WaypointReach() const { return static_cast<float>(stats->sightRange); }

    void SetActive(AIState state) { logic->activeStates.set(static_cast<std::size_t>(state)); }
    // The player rule of OnTriggerEnter, for overrides that keep it.
    static void ApplyPlayerTriggerRule(Entity other);
    // True when `other` is alive and named exactly "Player".
    static bool IsPlayer(Entity other);
    static bool GameIsPlaying();
};

}  // namespace Vantor
