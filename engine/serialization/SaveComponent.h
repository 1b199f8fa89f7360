#pragma once
// Marks an entity as part of the level: only entities carrying it are written by a save.
// It has no data and an empty text form.
#include "engine/core/BaseComponent.h"

namespace Vantor {

class SaveComponent : public BaseComponent {
public:
};

}  // namespace Vantor
