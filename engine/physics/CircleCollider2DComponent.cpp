/*
 * Writes a circle collider as six fields separated by semicolons and reads them back in the same
 * order, so both methods must change together.
 */
#include "CircleCollider2DComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string CircleCollider2DComponent::Serialize() {
    std::ostringstream out;
    // The stream keeps its default six significant digits: a radius of 1234.567 is written as
    // 1234.57.
    out << circle.radius << ';' << circle.centerOffset.x << ';' << circle.centerOffset.y << ';' << circle.scaleOffset.x
        << ';' << circle.scaleOffset.y << ';' << ColliderStateWord(state);
    return out.str();
}

void CircleCollider2DComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    if (!reader.Float(circle.radius)) return;
    if (!reader.Float(circle.centerOffset.x) || !reader.Float(circle.centerOffset.y)) return;
    if (!reader.Float(circle.scaleOffset.x) || !reader.Float(circle.scaleOffset.y)) return;
    std::string word;
    if (reader.String(word)) ParseColliderState(word, state);
}

}  // namespace Vantor
