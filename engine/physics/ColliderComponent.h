#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ColliderComponent : public BaseComponent {
public:
};

}  // namespace Vantor
