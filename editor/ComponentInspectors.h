#pragma once
// Each component's inspector, and the collapsible sections the inspector window shows for
// an entity: one per component it has, in a fixed order, each ending in "Remove Component".
#include "engine/core/Types.h"

namespace Vantor {

// Draws the sections of `entity`. Structural edits (a removed component) take effect at once.
void DrawComponentSections(Entity entity);

}  // namespace Vantor
