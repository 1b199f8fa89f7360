#pragma once
// The parts of a sprite's quad that show given boxes of its image.
#include <algorithm>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

// Calls `draw` with the box of the quad (its fractions x0, y0, x1, y1, from 0 to 1) that
// shows each of `parts` (boxes of texture coordinates) within the texture window (uvScale in
// xy, uvOffset in zw); returns how many it called. The quad's fraction t along an axis shows
// the texture coordinate offset + t * scale. Parts that share an edge give boxes that share
// it exactly, so no pixel is drawn twice; with a scale of 0 the one coordinate shown falls in
// at most one part, as each part holds its low edge and not its high one.
template <typename Draw>
int ForEachPart(const std::vector<UvBox>& parts, const glm::vec4& window, Draw&& draw) {
    int shown = 0;
    for (const UvBox& part : parts) {
        const float low[2] = {part.minU, part.minV}, high[2] = {part.maxU, part.maxV};
        glm::vec4 box(0.f, 0.f, 1.f, 1.f);
        bool visible = true;
        for (int axis = 0; axis < 2 && visible; ++axis) {
            const float scale = window[axis], offset = window[axis + 2];
            if (scale == 0.f) {
                visible = offset >= low[axis] && offset < high[axis];
                continue;
            }
            const float first = (low[axis] - offset) / scale, last = (high[axis] - offset) / scale;
            box[axis] = std::max(std::min(first, last), 0.f);
            box[axis + 2] = std::min(std::max(first, last), 1.f);
            visible = box[axis] < box[axis + 2];
        }
        if (!visible) continue;
        draw(box);
        ++shown;
    }
    return shown;
}

// The parts with visible texels; the whole image for a texture that names none.
template <typename Draw>
int ForEachVisiblePart(const Texture& texture, const glm::vec4& window, Draw&& draw) {
    static const std::vector<UvBox> wholeImage{
        {-Texture::UNBOUNDED, -Texture::UNBOUNDED, Texture::UNBOUNDED, Texture::UNBOUNDED}};
    return ForEachPart(texture.visibleParts ? *texture.visibleParts : wholeImage, window, draw);
}

// A sprite gets its texture at its first draw (reading a sprite decodes nothing).
inline void LoadMissingTexture(SpriteComponent& sprite) {
    if (sprite.texture.array == 0 && !sprite.texturePath.empty())
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
}

}  // namespace Vantor
