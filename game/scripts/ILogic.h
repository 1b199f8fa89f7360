#pragma once
// The interface every script object implements. The logic system calls these operations once
// per frame (active states, then the first active state's update) and for every collision or
// trigger event that reaches the script's entity.
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Vantor {

class ILogic {
public:
    // One-time set-up from the stats copy and the entity's components; constructors call it.
    virtual void AIInit() = 0;
    // Runs the update of the first listed state whose bit is set this frame.
    virtual void AIActiveStateUpdate() = 0;
    virtual ~ILogic() = default;
    // Looks for a target and keeps it in the script's target queue.
    virtual void AIDetect() = 0;
    // Sets the bits of the states whose conditions hold this frame (the bits start cleared).
    virtual void AISetActiveStates() = 0;
    virtual void AIChaseUpdate() = 0;
    virtual void AIPatrolUpdate() = 0;
    // The main per-frame behaviour of most scripts.
    virtual void AIIdleUpdate() = 0;
    // Turns a collision or trigger event into one of the six calls below.
    virtual void HandleCollision(Event& event) = 0;
    virtual void OnCollisionEnter(Entity other) = 0;
    virtual void OnCollisionStay(Entity other) = 0;
    virtual void OnCollisionExit(Entity other) = 0;
    virtual void OnTriggerEnter(Entity other) = 0;
    virtual void OnTriggerStay(Entity other) = 0;
    virtual void OnTriggerExit(Entity other) = 0;
};

}  // namespace Vantor
