/*
 * Fades a charge pip by comparing the current count with the last one seen, and hides it after a
 * quiet spell.
 */
#include "TeleCharges.h"

#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

void TeleChargePip::AISetActiveStates() { SetGatedIdleActive(); }

void TeleChargePip::AIIdleUpdate() {
    const float charges = PlayerStatus::Instance().teleportCharges;
    if (charges != shownCharges) {
        shownCharges = charges;
        timer = 0.f;
        // With threshold 2, a change from 1 to 2 fades in and 2 to 1 fades out.
        Scripts::Fade(entity, charges >= threshold);
        return;
    }
    if (timer < SHOW_TIME) timer += Scripts::ScaledDelta();
    if (timer >= SHOW_TIME) {
        timer = 0.f;
        Scripts::Fade(entity, false);
    }
}

}  // namespace Vantor
