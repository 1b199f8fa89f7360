#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class FadeComponent : public BaseComponent {
public:
};

}  // namespace Vantor
