#pragma once
// Starts a fade: on one entity's sprite (the fade system), or, with the entity NO_ENTITY,
// on the whole screen (the graphics system).
#include "engine/core/Event.h"

namespace Vantor {

class FadeEvent : public Event {
public:
    FadeEvent(Entity target, float fadeVelocity, bool isTransition)
        : entity(target), velocity(fadeVelocity), transition(isTransition) {}
    std::int32_t GetEventCat() const override { return CAT_EFFECT; }
    std::int32_t GetEventType() const override { return EV_FADE; }
    const char* GetEventName() const override { return "EvFade"; }

    Entity entity;
    float velocity;
    // When the screen fade-out completes, the pending level change is requested.
    bool transition;
};

}  // namespace Vantor
