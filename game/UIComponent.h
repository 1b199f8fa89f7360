/*
 * Holds no data; having it is what marks an entity.
 */
#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class UIComponent : public BaseComponent {
public:
};

}  // namespace Vantor
