#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class SoulComponent : public BaseComponent {
public:
};

}  // namespace Vantor
