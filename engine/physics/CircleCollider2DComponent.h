#pragma once
// A circle collider. The radius is used as stored: the transform's scale does not change it.
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "engine/physics/BoundingCircle.h"
#include "engine/physics/ColliderState.h"

namespace Vantor {

class CircleCollider2DComponent : public BaseComponent {
public:
    // Body: radius; centerOffset x; centerOffset y; scaleOffset x; scaleOffset y; state word
    // (e.g. 32;0;8;0;0;AWAKE).
    std::string Serialize() override;
    // Same reading rules as the box collider.
    void Deserialize(const std::string& body) override;

    ColliderState state = AWAKE;
    bool collided = false;
    BoundingCircle circle;
};

VANTOR_COMPONENT_ID(CircleCollider2DComponent, 3)

}  // namespace Vantor
