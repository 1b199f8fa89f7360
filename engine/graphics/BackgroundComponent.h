#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class BackgroundComponent : public BaseComponent {
public:
};

}  // namespace Vantor
