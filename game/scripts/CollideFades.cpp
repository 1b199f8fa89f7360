/*
 * Both trigger events end in one fade, whose direction comes from comparing the event with the
 * flag set at construction.
 */
#include "CollideFades.h"

#include "game/scripts/ScriptSupport.h"

namespace Vantor {

void CollideFade::OnTriggerEnter(Entity other) { FadeFor(other, true); }

void CollideFade::OnTriggerExit(Entity other) { FadeFor(other, false); }

void CollideFade::FadeFor(Entity other, bool entering) {
    if (!Scripts::GameRunning() || !Scripts::HasController(other)) return;
    // DisappearOnCollide holds false: entry gives false, a fade out; exit gives true.
    Scripts::Fade(entity, entering == appearOnEntry);
}

}  // namespace Vantor
