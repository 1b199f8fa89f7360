/*
 * Saves a sprite's image path and colour filter as text and reads them back.
 */
#include "SpriteComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string SpriteComponent::Serialize() {
    std::ostringstream out;
    out << texturePath << ';' << colour.r << ';' << colour.g << ';' << colour.b << ';' << colour.a << ';';
    return out.str();
}

void SpriteComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    if (!reader.String(texturePath)) return;
    // An empty texture has array 0, which makes LoadMissingTexture fetch the new path's image.
    texture = Texture{};
    for (int i = 0; i < 4; ++i) reader.Float(colour[i]);
}

}  // namespace Vantor
