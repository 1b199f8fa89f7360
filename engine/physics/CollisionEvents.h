#pragma once
// Collision and trigger events, templates over the collider component types of the pair.
// Each side of a contact gets its own event, with its own record first. A trigger event
// derives from the collision event of the same phase: it shares type and name and differs in
// category only.
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Vantor {

class RigidbodyComponent;
class TransformComponent;

// One side of a contact: the entity and its components, as they are while the event is
// delivered.
template <typename Collider>
struct CollisionInfo {
    Entity entity;
    Collider& collider;
    RigidbodyComponent& rigidbody;
    TransformComponent& transform;
};

template <typename First, typename Second>
class EntCollisionOrTrigger : public Event {
public:
    EntCollisionOrTrigger(const CollisionInfo<First>& self, const CollisionInfo<Second>& other)
        : first(self), second(other) {}

    CollisionInfo<First> first;    // the receiving side
    CollisionInfo<Second> second;  // the other side
};

template <typename First, typename Second>
class EntCollisionEnterEvent : public EntCollisionOrTrigger<First, Second> {
public:
    using EntCollisionOrTrigger<First, Second>::EntCollisionOrTrigger;
    VANTOR_EVENT_INFO(CAT_COLLISION, EV_COLLISION_ENTER, "EvOnCollisionEnter")
};

template <typename First, typename Second>
class EntCollisionStayEvent : public EntCollisionOrTrigger<First, Second> {
public:
    using EntCollisionOrTrigger<First, Second>::EntCollisionOrTrigger;
    VANTOR_EVENT_INFO(CAT_COLLISION, EV_COLLISION_STAY, "EvOnCollisionStay")
};

// Contacts end only between boxes, so only the box-box exit events are ever sent.
template <typename First, typename Second>
class EntCollisionExitEvent : public EntCollisionOrTrigger<First, Second> {
public:
    using EntCollisionOrTrigger<First, Second>::EntCollisionOrTrigger;
    VANTOR_EVENT_INFO(CAT_COLLISION, EV_COLLISION_EXIT, "EvOnCollisionExit")
};

template <typename First, typename Second>
class EntTriggerEnterEvent : public EntCollisionEnterEvent<First, Second> {
public:
    using EntCollisionEnterEvent<First, Second>::EntCollisionEnterEvent;
    std::int32_t GetEventCat() const override { return CAT_TRIGGER; }
};

template <typename First, typename Second>
class EntTriggerStayEvent : public EntCollisionStayEvent<First, Second> {
public:
    using EntCollisionStayEvent<First, Second>::EntCollisionStayEvent;
    std::int32_t GetEventCat() const override { return CAT_TRIGGER; }
};

template <typename First, typename Second>
class EntTriggerExitEvent : public EntCollisionExitEvent<First, Second> {
public:
    using EntCollisionExitEvent<First, Second>::EntCollisionExitEvent;
    std::int32_t GetEventCat() const override { return CAT_TRIGGER; }
};

}  // namespace Vantor
