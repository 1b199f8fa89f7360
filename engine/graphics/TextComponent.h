#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class TextComponent : public BaseComponent {
public:
};

}  // namespace Vantor
