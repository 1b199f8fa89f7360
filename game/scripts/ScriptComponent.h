#pragma once
// Stand-in for the script interface until the logic system's lands; same names and slots.
#include <deque>
#include <memory>
#include <span>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"

namespace Vantor {

class ILogic {
public:
    virtual void AIInit() = 0;
    virtual void AIActiveStateUpdate() = 0;
    virtual ~ILogic() = default;
    virtual void AIDetect() = 0;
    virtual void AISetActiveStates() = 0;
    virtual void AIChaseUpdate() = 0;
    virtual void AIPatrolUpdate() = 0;
    virtual void AIIdleUpdate() = 0;
    virtual void HandleCollision(Event& event) = 0;
    virtual void OnCollisionEnter(Entity other) = 0;
    virtual void OnCollisionStay(Entity other) = 0;
    virtual void OnCollisionExit(Entity other) = 0;
    virtual void OnTriggerEnter(Entity other) = 0;
    virtual void OnTriggerStay(Entity other) = 0;
    virtual void OnTriggerExit(Entity other) = 0;
};

class ScriptComponent : public ILogic {
public:
    ScriptComponent(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent)
        : entity(owner),
          logic(std::make_shared<LogicComponent>(logicComponent)),
          stats(std::make_shared<StatsComponent>(statsComponent)) {}

    void AIInit() override {}
    void AIActiveStateUpdate() override {
        for (AIState state : logic->states) {
            const auto bit = static_cast<std::size_t>(state);
            if (bit >= AI_STATE_COUNT || !logic->activeStates.test(bit)) continue;
            if (state == AIState::Idle) AIIdleUpdate();
            if (state == AIState::Chase) AIChaseUpdate();
            if (state == AIState::Patrol) AIPatrolUpdate();
            logic->currentState = state;
            return;
        }
    }
    void AIDetect() override {}
    void AISetActiveStates() override { SetActive(AIState::Idle); }
    void AIChaseUpdate() override {}
    void AIPatrolUpdate() override {}
    void AIIdleUpdate() override {}
    void HandleCollision(Event&) override {}
    void OnCollisionEnter(Entity) override {}
    void OnCollisionStay(Entity) override {}
    void OnCollisionExit(Entity) override {}
    void OnTriggerEnter(Entity) override {}
    void OnTriggerStay(Entity) override {}
    void OnTriggerExit(Entity) override {}

    virtual std::span<const Entity> HitchImages() const { return {}; }

    Entity entity;
    std::shared_ptr<LogicComponent> logic;
    std::shared_ptr<StatsComponent> stats;
    std::deque<glm::vec2> targets;

protected:
    void SetGatedIdleActive();
    void SetActive(AIState state) { logic->activeStates.set(static_cast<std::size_t>(state)); }
    static bool GameIsPlaying();
    glm::vec2 StepToward(glm::vec2& position, glm::vec2 target) const;
};

}  // namespace Vantor
