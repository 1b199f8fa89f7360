#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class LogicComponent : public BaseComponent {
public:
};

}  // namespace Vantor
