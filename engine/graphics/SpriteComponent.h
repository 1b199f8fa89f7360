#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class SpriteComponent : public BaseComponent {
public:
};

}  // namespace Vantor
