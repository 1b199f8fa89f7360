#pragma once
// Marks a foreground sprite. It has no fields and an empty text form; reading ignores the body.
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class ForegroundComponent : public BaseComponent {};

VANTOR_COMPONENT_ID(ForegroundComponent, 21)

}  // namespace Vantor
