#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class LightComponent : public BaseComponent {
public:
};

}  // namespace Vantor
