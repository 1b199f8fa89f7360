#pragma once
// The object pass's sprites and tiles, drawn in batches: consecutive entries of the draw list
// go to the driver as one draw while their images lie in one array texture (images of one
// size), so the order is kept exactly. Each sprite is drawn as the parts of its image that
// hold visible texels, less what opaque sprites drawn after it hide; a batch of opaque
// sprites is drawn without blending. Collect gathers the batches, Upload sends their
// vertices, Draw draws them from the uploaded buffer (again for each part of the viewport).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Types.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

class DrawList;
class SpriteComponent;

class SpriteRenderer {
public:
    // How the batches are made. Plain draws every sprite whole (its visible parts still), one
    // draw each, and leaves out only what shows nothing: the picture the batched draws must
    // give, against which tests compare them.
    enum class Mode { Batched, Plain };

    // Needs a GL context; Release frees what Create made.
    void Create();
    void Release();
    // `alpha` multiplies every colour filter's alpha (the screen fade); `pixel` is the larger
    // side of a window pixel in world units. Returns the sprites left out as they change no
    // pixel: hidden behind opaque sprites, with no alpha, or with no visible texel in view.
    std::uint32_t Collect(DrawList& list, float alpha, float pixel, Mode mode);
    void Upload();
    // Draws every batch with the bound object program; returns the draws made. Leaves
    // blending on and no vertex array bound.
    std::uint32_t Draw();
    std::size_t BatchCount() const { return batches.size(); }

private:
    // Per-vertex values of a batched draw (each of a sprite's four vertices holds the same):
    // columns 0, 1 and 3 of the model matrix (their other components are fixed), the texture
    // window (uvScale, uvOffset), the colour filter, the part of the quad drawn (fractions
    // x0, y0, x1, y1) and the layer of the sprite's image in the batch's array texture. The
    // shader takes the quad's corner from the vertex number, so a batch is one indexed draw
    // of plain vertices: instanced draws cost a software renderer an allocation and a copy
    // per instance.
    struct SpriteVertex {
        glm::vec2 column0, column1, column3;
        glm::vec4 window, colour, box;
        float layer;
    };
    // One draw: sprites [first, first + count) of the vertex stream, whose images are all
    // layers of the array texture `array`; opaque when every one is a fully opaque image
    // under a colour filter of alpha 1.
    struct Batch {
        std::uint32_t first = 0, count = 0;
        std::uint32_t array = 0;
        bool opaque = false;
    };
    // Makes room for `sprites` sprites in the vertex buffers and the index buffer.
    void Reserve(std::size_t sprites);
    void AddSprite(DrawList& list, std::size_t index, SpriteComponent& sprite, const glm::vec4& colour);
    void AddTileMap(Entity entity, SpriteComponent& sprite, const glm::vec4& colour);
    void Add(const Texture& texture, const glm::mat4& model, const glm::vec4& window, const glm::vec4& colour,
             const glm::vec4& box);
    void DrawBatch(const Batch& batch);

    // Two vertex buffers used in turn, so a frame never writes the one the last frame drew from.
    static constexpr int BUFFERS = 2;
    std::uint32_t vertexArray = 0, indexBuffer = 0;
    std::uint32_t vertexBuffers[BUFFERS] = {};
    int bufferTurn = 0;
    std::size_t capacity = 0;  // sprites the buffers hold
    std::vector<SpriteVertex> vertices;
    std::vector<Batch> batches;
    Mode mode = Mode::Batched;
    bool newDraw = false;  // the next sprite starts a draw of its own (plain mode)
    std::uint32_t boundTexture = 0;
};

}  // namespace Vantor
