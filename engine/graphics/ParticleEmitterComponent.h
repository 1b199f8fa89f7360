#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ParticleEmitterComponent : public BaseComponent {
public:
};

}  // namespace Vantor
