#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class RigidbodyComponent : public BaseComponent {
public:
};

}  // namespace Vantor
