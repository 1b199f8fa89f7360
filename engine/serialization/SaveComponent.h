#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class SaveComponent : public BaseComponent {
public:
};

}  // namespace Vantor
