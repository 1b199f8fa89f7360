#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class MaskingComponent : public BaseComponent {
public:
};

}  // namespace Vantor
