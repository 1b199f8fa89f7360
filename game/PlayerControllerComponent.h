/*
 * Declares a component that adds no data or behaviour to its base.
 */
#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class PlayerControllerComponent : public BaseComponent {
public:
};

}  // namespace Vantor
