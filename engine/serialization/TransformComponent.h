/*
 * Declares a component type that adds nothing to BaseComponent.
 */
#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class TransformComponent : public BaseComponent {
public:
};

}  // namespace Vantor
