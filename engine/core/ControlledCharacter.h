#pragma once
// The character the player steers now and the way its sprite faces. The player controller
// and parent-child links write it; physics, graphics and the game read it.
#include "Types.h"

namespace Vantor {

struct ControlledCharacter {
    static ControlledCharacter& Instance();

    Entity entity = NO_ENTITY;
    // 1 draws the character's sprite as drawn, -1 mirrors it.
    float facing = 1.f;
};

}  // namespace Vantor
