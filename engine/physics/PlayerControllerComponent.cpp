/*
 * Turns the movement tuning into values without names and back, so both methods must keep the same
 * order; moveState, isGrounded and jumpTimer are not written and survive a read unchanged.
 */
#include "PlayerControllerComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string PlayerControllerComponent::Serialize() {
    std::ostringstream out;
    out << reservedFlag << ';' << slowMoTime << ';' << movementSpeed << ';' << movementForceMultiplier << ';'
        << jumpSpeed << ';';
    return out.str();
}

void PlayerControllerComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Bool(reservedFlag);
    reader.Float(slowMoTime);
    reader.Float(movementSpeed);
    reader.Float(movementForceMultiplier);
    reader.Float(jumpSpeed);
}

}  // namespace Vantor
