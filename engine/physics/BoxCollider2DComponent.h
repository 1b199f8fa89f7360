#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class BoxCollider2DComponent : public BaseComponent {
public:
};

}  // namespace Vantor
