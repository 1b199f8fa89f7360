#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class AudioEmitterComponent : public BaseComponent {
public:
};

}  // namespace Vantor
