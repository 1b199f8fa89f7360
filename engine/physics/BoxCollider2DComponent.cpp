/*
 * Writes a collider's offsets and state word as text and reads them back in the same order.
 */
#include "BoxCollider2DComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string BoxCollider2DComponent::Serialize() {
    std::ostringstream out;
    out << aabb.centerOffset.x << ';' << aabb.centerOffset.y << ';' << aabb.scaleOffset.x << ';' << aabb.scaleOffset.y
        << ';' << ColliderStateWord(state);
    return out.str();
}

void BoxCollider2DComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    // The first number that fails ends the reading: fields before it keep their new values, those
    // after it their old ones.
    if (!reader.Float(aabb.centerOffset.x) || !reader.Float(aabb.centerOffset.y)) return;
    if (!reader.Float(aabb.scaleOffset.x) || !reader.Float(aabb.scaleOffset.y)) return;
    std::string word;
    if (reader.String(word)) ParseColliderState(word, state);
}

}  // namespace Vantor
