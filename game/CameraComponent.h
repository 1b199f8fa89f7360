#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class CameraComponent : public BaseComponent {
public:
};

}  // namespace Vantor
