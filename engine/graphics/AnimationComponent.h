#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class AnimationComponent : public BaseComponent {
public:
};

}  // namespace Vantor
