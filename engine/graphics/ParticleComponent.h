#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ParticleComponent : public BaseComponent {
public:
};

}  // namespace Vantor
