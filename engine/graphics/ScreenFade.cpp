/*
 * Steps a fade through two phases, down and then up, using the frame's time.
 */
#include "ScreenFade.h"

namespace Vantor {

void ScreenFade::Start(float fadeVelocity, bool requestsTransition) {
    active = true;
    fadingOut = true;
    factor = 1.f;
    transition = requestsTransition;
    velocity = fadeVelocity == 0.f ? 1.f : fadeVelocity;
}

bool ScreenFade::Step(float seconds) {
    if (!active) return false;
    // Tested before the factor moves, so the turn comes one call after the factor drops below 0.
    if (fadingOut && factor < 0.f) {
        fadingOut = false;
        const bool ended = transition;
        transition = false;
        return ended;
    }
    if (fadingOut) {
        factor -= velocity * seconds;
    } else {
        factor += velocity * seconds;
        if (factor > 1.f) active = false;
    }
    return false;
}

}  // namespace Vantor
