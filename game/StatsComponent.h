#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class StatsComponent : public BaseComponent {
public:
};

}  // namespace Vantor
