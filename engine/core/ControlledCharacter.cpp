/*
 * Keeps one shared ControlledCharacter, built on the first Instance call.
 */
#include "ControlledCharacter.h"

namespace Vantor {

ControlledCharacter& ControlledCharacter::Instance() {
    static ControlledCharacter character;
    return character;
}

}  // namespace Vantor
