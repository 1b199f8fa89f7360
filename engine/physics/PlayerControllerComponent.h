#pragma once
// Per-character tuning of the player's movement.
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

enum class MoveState : int { Left = 0, None = 1, Right = 2 };

class PlayerControllerComponent : public BaseComponent {
public:
    // Body: reservedFlag; slowMoTime; movementSpeed; movementForceMultiplier; jumpSpeed; each
    // followed by ";". Reading takes them in that order, each only when its piece is present.
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    float movementSpeed = 5000.f;
    float movementForceMultiplier = 10.f;
    float slowMoTime = 0.1f;
    float jumpSpeed = 15000.f;
    bool reservedFlag = true;
    MoveState moveState = MoveState::None;
    bool isGrounded = false;
    float jumpTimer = 0.1f;
};

VANTOR_COMPONENT_ID(PlayerControllerComponent, 5)

}  // namespace Vantor
