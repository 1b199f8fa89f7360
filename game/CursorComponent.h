#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class CursorComponent : public BaseComponent {
public:
};

}  // namespace Vantor
