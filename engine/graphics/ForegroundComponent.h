#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ForegroundComponent : public BaseComponent {
public:
};

}  // namespace Vantor
