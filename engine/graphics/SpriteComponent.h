#pragma once
// What an entity looks like: an image, the part of it shown, and a colour filter.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

class SpriteComponent : public BaseComponent {
public:
    // Text form: path;red;green;blue;alpha;. Reading a path decodes nothing: the image is read
    // when the sprite is first drawn (LoadMissingTexture), so a level's images that are never
    // shown (hidden menus, places far from the start) cost neither time nor memory.
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    std::string texturePath;
    Texture texture;
    // Written by the masking system (first two values); not saved.
    glm::vec4 maskWindow{0.f, 1.f, 0.f, 1.f};
    // The shown part of the texture, set by the animation system; not saved.
    glm::vec2 uvScale{1.f, 1.f};
    glm::vec2 uvOffset{0.f, 0.f};
    // Multiplied into the texture colour; the fade system animates its alpha.
    glm::vec4 colour{1.f, 1.f, 1.f, 1.f};
};

VANTOR_COMPONENT_ID(SpriteComponent, 0)

}  // namespace Vantor
