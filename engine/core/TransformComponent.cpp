/*
 * Writes six transform fields as text and reads them back by position alone, so both methods must
 * keep the same order. bounds and modified are not saved.
 */
#include "TransformComponent.h"

#include <sstream>

#include "TextForm.h"

namespace Vantor {

std::string TransformComponent::Serialize() {
    std::ostringstream out;
    out << position.x << ';' << position.y << ';' << scale.x << ';' << scale.y << ';' << rotation << ';' << z;
    return out.str();
}

void TransformComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Pair(position);
    reader.Pair(scale);
    reader.Float(rotation);
    reader.Int(z);
}

}  // namespace Vantor
