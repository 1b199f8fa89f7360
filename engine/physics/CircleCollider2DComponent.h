#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class CircleCollider2DComponent : public BaseComponent {
public:
};

}  // namespace Vantor
