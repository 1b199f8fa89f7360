#pragma once
// Mass, velocity and acceleration of an entity moved by the physics step.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class RigidbodyComponent : public BaseComponent {
public:
    // Body: acceleration x; acceleration y; velocity x; velocity y; mass; reservedScalar;
    // isStatic (0 or 1); gravityScale; damping; bounciness; friction — each followed by ";".
    std::string Serialize() override;
    // Reads the values in that order until the text ends. Reading the mass sets invMass to
    // 1 / mass; reading isStatic afterwards sets it to 0 (static) or 1. A piece that does not
    // convert stops the reading there: it and every later field keep their current values,
    // and the error is recorded for the entity reader (TextForm::TakeError).
    void Deserialize(const std::string& body) override;

    glm::vec2 acceleration{0.f, 0.f};  // recomputed by every physics step
    glm::vec2 velocity{0.f, 0.f};      // units per second
    glm::vec2 force{0.f, 0.f};         // sum of this step's forces; cleared after integration
    float reservedScalar = 1.f;        // carried through the text form only
    float damping = 0.5f;              // fraction of velocity kept after one second
    float bounciness = 0.1f;           // restitution of the collision response
    float friction = 0.01f;            // stored and edited only
    float gravityScale = 1.f;
    bool isStatic = false;             // never integrated nor pushed by collisions
    float mass = 1.f;
    float invMass = 1.f;               // 0 for a static body
};

VANTOR_COMPONENT_ID(RigidbodyComponent, 1)

}  // namespace Vantor
