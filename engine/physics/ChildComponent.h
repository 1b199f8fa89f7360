#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ChildComponent : public BaseComponent {
public:
};

}  // namespace Vantor
