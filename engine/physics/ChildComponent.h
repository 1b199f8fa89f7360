#pragma once
// A child's offsets from its parent. Parenthood is stored in the hierarchy records, so the
// component has no text form: it writes and reads nothing.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "engine/core/Types.h"

namespace Vantor {

class ChildComponent : public BaseComponent {
public:
    bool isDirty = false;       // apply the offsets once at the next update and mark the descendants dirty
    bool resyncLocal = false;   // recompute the offsets from the world transforms at the next update
    bool followParent = true;   // apply the offsets at every update
    Entity parent = NO_ENTITY;
    glm::vec2 localPosition{0.f, 0.f};  // child position - parent position
    std::int32_t localDepth = 0;        // child z - parent z
    glm::vec2 localScale{0.f, 0.f};     // child scale / parent scale, per axis
    float localRotation = 0.f;          // child rotation - parent rotation
};

VANTOR_COMPONENT_ID(ChildComponent, 24)

}  // namespace Vantor
