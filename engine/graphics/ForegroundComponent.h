#pragma once
// Marks a foreground sprite. It has no fields and an empty text form; reading ignores the body.
#include "engine/core/BaseComponent.h"

namespace Vantor {

class ForegroundComponent : public BaseComponent {};

}  // namespace Vantor
