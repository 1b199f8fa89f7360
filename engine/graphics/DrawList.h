#pragma once
// What the object pass draws this frame: the sprites in view in depth order, which of them
// opaque sprites drawn after them hide whole, and the opaque areas (covers) that lie over
// each of them, by which the sprite renderer cuts the parts it draws.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EntitySet.h"
#include "engine/core/Types.h"

namespace Vantor {

class SpriteComponent;
class TransformComponent;

// translate(position, 1) x rotate(rotation about z) x [first column x mirror] x scale.
glm::mat4 SpriteModelMatrix(const TransformComponent& transform, float mirror);

class DrawList {
public:
    // Entities to draw as (z, entity), by z; equal z keeps ascending entity order.
    std::vector<std::pair<std::int32_t, Entity>> order;

    // Fills `order` with the entities in the view rectangle (also kept as the frame's view
    // area). Characters, tile maps and UI are never culled. Keeps its storage between frames.
    void Build(const EntitySet& entities, const Signature& characterComponents);
    // Finds the sprites hidden whole and the covers over each entry; `pixel` is the larger
    // side of a window pixel in world units, the margin kept against rounding.
    void FindCovers(float pixel);
    bool Hidden(std::size_t index) const { return hidden[index]; }
    // Readies CutAroundCovers for the quad of `model` at entry `index`.
    void GatherCovers(const glm::mat4& model, std::size_t index);
    // `box` (quad fractions x0, y0, x1, y1) less the gathered covers, as pieces that share
    // their edges exactly; overlaps under MIN_CUT_PIXELS either way are not cut, and cutting
    // stops at MAX_PIECES pieces (the rest is drawn).
    const std::vector<glm::vec4>& CutAroundCovers(const glm::vec4& box);

    bool IsCharacter(Entity entity) const;

    // Covers kept a frame, overlaps examined for one sprite before giving up on hiding it, and
    // the pieces a part may be cut into before the rest of it is drawn uncut.
    static constexpr std::size_t MAX_COVERS = 256;
    static constexpr int COVER_TEST_BUDGET = 64;
    static constexpr std::size_t MAX_PIECES = 64;
    // A cover cuts a part only where they overlap by this many pixels both ways: a software
    // rasteriser shades the blocks of pixels along every edge of a piece whole, so cutting
    // out a small overlap costs more than it saves.
    static constexpr float MIN_CUT_PIXELS = 32.f;

private:
    // An axis-aligned world rectangle.
    struct Area {
        glm::vec2 min{0.f}, max{0.f};
    };
    bool IsCovered(const Area& area, std::size_t first, int& budget) const;
    void AddCovers(const SpriteComponent& sprite, const glm::mat4& model);

    Signature characters;
    float pixelInWorld = 0.f;
    std::vector<bool> hidden;
    std::vector<Area> covers;
    std::vector<std::uint32_t> coversAbove;  // for each entry of order: covers drawn after it
    std::vector<glm::vec4> nearCovers, pieces, cutPieces;
    glm::vec2 fractionPixels{0.f};  // pixels a quad fraction of 1 spans, for the gathered sprite
};

}  // namespace Vantor
