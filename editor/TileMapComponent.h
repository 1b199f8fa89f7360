/*
 * Declares an empty component that adds nothing to its base.
 */
#pragma once
#include "engine/core/BaseComponent.h"

namespace Vantor {

class TileMapComponent : public BaseComponent {
public:
};

}  // namespace Vantor
