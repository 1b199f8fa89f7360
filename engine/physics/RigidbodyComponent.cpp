/*
 * Writes a body's values as one run of text and reads them back by position, so a field added to
 * one method needs the same place in the other.
 */
#include "RigidbodyComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string RigidbodyComponent::Serialize() {
    std::ostringstream out;
    // force and invMass are not written; the reader sets invMass itself from the values it meets.
    out << acceleration.x << ';' << acceleration.y << ';' << velocity.x << ';' << velocity.y << ';' << mass << ';'
        << reservedScalar << ';' << (isStatic ? 1 : 0) << ';' << gravityScale << ';' << damping << ';' << bounciness
        << ';' << friction << ';';
    return out.str();
}

void RigidbodyComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    if (!reader.Float(acceleration.x) || !reader.Float(acceleration.y)) return;
    if (!reader.Float(velocity.x) || !reader.Float(velocity.y)) return;
    if (!reader.Float(mass)) return;
    invMass = 1.f / mass;
    if (!reader.Float(reservedScalar)) return;
    std::int32_t staticFlag = 0;
    if (!reader.Int(staticFlag)) return;
    // Anything but 0 reads as static, so 2 counts like 1.
    isStatic = staticFlag != 0;
    invMass = isStatic ? 0.f : 1.f;
    if (!reader.Float(gravityScale) || !reader.Float(damping) || !reader.Float(bounciness)) return;
    reader.Float(friction);
}

}  // namespace Vantor
