/*
 * Writes the camera component as five semicolon-terminated values and reads them back by position,
 * so Serialize and Deserialize must keep the same order.
 */
#include "CameraComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string CameraComponent::Serialize() {
    std::ostringstream out;
    out << reservedVector.x << ';' << reservedVector.y << ';' << offset.x << ';' << offset.y << ';' << cameraActive
        << ';';
    return out.str();
}

void CameraComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Pair(reservedVector);
    reader.Pair(offset);
    reader.Bool(cameraActive);
}

}  // namespace Vantor
