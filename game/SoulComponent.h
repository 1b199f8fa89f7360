#pragma once
// Marks an entity as a collectible soul. It has no data of its own and an empty text form,
// so a saved soul comes back from its signature bit alone.
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class SoulComponent : public BaseComponent {
public:
};

VANTOR_COMPONENT_ID(SoulComponent, 22)

}  // namespace Vantor
