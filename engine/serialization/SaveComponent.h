#pragma once
// Marks an entity as part of the level: only entities carrying it are written by a save.
// It has no data and an empty text form.
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class SaveComponent : public BaseComponent {
public:
};

VANTOR_COMPONENT_ID(SaveComponent, 25)

}  // namespace Vantor
