#pragma once
// An axis-aligned box collider; the box follows the entity's transform.
#include <string>

#include "engine/core/AABB.h"
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "engine/physics/ColliderState.h"

namespace Vantor {

class BoxCollider2DComponent : public BaseComponent {
public:
    // Body: centerOffset x; centerOffset y; scaleOffset x; scaleOffset y; state word
    // (e.g. 0;-4;-10;0;TRIGGER).
    std::string Serialize() override;
    // Reads the same order; missing pieces keep their values and a state word other than
    // the three known ones leaves the state alone. A number that does not convert stops the
    // reading there (later fields keep their values) and is recorded for the entity reader.
    void Deserialize(const std::string& body) override;

    ColliderState state = AWAKE;
    bool collided = false;  // overlapping another box; debug drawing picks its colour by it
    AABB aabb;
};

VANTOR_COMPONENT_ID(BoxCollider2DComponent, 4)

}  // namespace Vantor
