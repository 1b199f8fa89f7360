#include "SpriteRenderer.h"

#include <algorithm>
#include <iterator>

#include <GL/glew.h>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteParts.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

namespace {

// Attributes 3 to 9 of the object shader's vertex stream.
constexpr GLuint FIRST_ATTRIBUTE = 3;
constexpr GLuint ATTRIBUTES = 7;
constexpr int VERTICES_PER_SPRITE = 4;
constexpr int INDICES_PER_SPRITE = 6;
// The sprite quad's two triangles, as corners of a batched sprite.
constexpr std::uint32_t SPRITE_INDICES[INDICES_PER_SPRITE] = {0, 1, 3, 1, 2, 3};
// Buffers start with room for this many sprites and double when a frame needs more.
constexpr std::size_t FIRST_CAPACITY = 1024;

// A tile map's tiles are culled one by one against the view: the radius of the circle
// that holds one tile of the map's scale at any rotation.
float TileRadius(const TransformComponent& map) { return 0.5f * glm::length(map.scale); }

bool TileInView(const Tile& tile, float radius, const AABB& view) {
    return tile.x + radius >= view.min.x && tile.x - radius <= view.max.x && tile.y + radius >= view.min.y &&
           tile.y - radius <= view.max.y;
}

}  // namespace

// The vertex array: attributes 3 to 9 read SpriteVertex records, the index buffer holds
// SPRITE_INDICES for each sprite in turn.
void SpriteRenderer::Create() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(BUFFERS, vertexBuffers);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    for (GLuint attribute = FIRST_ATTRIBUTE; attribute < FIRST_ATTRIBUTE + ATTRIBUTES; ++attribute)
        glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);
    Reserve(FIRST_CAPACITY);
}

void SpriteRenderer::Release() {
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    if (vertexBuffers[0]) glDeleteBuffers(BUFFERS, vertexBuffers);
    vertexArray = indexBuffer = 0;
    std::fill(std::begin(vertexBuffers), std::end(vertexBuffers), 0u);
    capacity = 0;
    boundTexture = 0;
}

void SpriteRenderer::Reserve(std::size_t sprites) {
    if (sprites <= capacity) return;
    std::size_t grown = std::max(capacity, FIRST_CAPACITY);
    while (grown < sprites) grown *= 2;
    capacity = grown;
    const auto vertexBytes = static_cast<GLsizeiptr>(capacity * VERTICES_PER_SPRITE * sizeof(SpriteVertex));
    for (const GLuint buffer : vertexBuffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    std::vector<std::uint32_t> indices(capacity * INDICES_PER_SPRITE);
    for (std::size_t sprite = 0; sprite < capacity; ++sprite)
        for (int corner = 0; corner < INDICES_PER_SPRITE; ++corner)
            indices[sprite * INDICES_PER_SPRITE + static_cast<std::size_t>(corner)] =
                static_cast<std::uint32_t>(sprite * VERTICES_PER_SPRITE) + SPRITE_INDICES[corner];
    // The element array binding belongs to the vertex array.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

std::uint32_t SpriteRenderer::Collect(DrawList& list, float alpha, float pixel, Mode drawMode) {
    EcsWorld& world = World();
    mode = drawMode;
    vertices.clear();
    batches.clear();
    if (mode == Mode::Batched) list.FindCovers(pixel);
    std::uint32_t skipped = 0;
    for (std::size_t index = 0; index < list.order.size(); ++index) {
        const Entity entity = list.order[index].second;
        if (world.HasComponent<UIComponent>(entity)) continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (!sprite.active) continue;
        LoadMissingTexture(sprite);
        glm::vec4 colour = sprite.colour;
        colour.a *= alpha;
        newDraw = true;
        if (world.HasComponent<TileMapComponent>(entity)) {
            AddTileMap(entity, sprite, colour);
            continue;
        }
        // A colour filter without alpha leaves every pixel as it was (blending clamps the
        // alpha to 0 to 1), and so does a sprite behind opaque ones.
        if (colour.a <= 0.f || (mode == Mode::Batched && list.Hidden(index))) {
            ++skipped;
            continue;
        }
        const std::size_t before = vertices.size();
        AddSprite(list, index, sprite, colour);
        if (vertices.size() == before) ++skipped;
    }
    return skipped;
}

void SpriteRenderer::AddSprite(DrawList& list, std::size_t index, SpriteComponent& sprite, const glm::vec4& colour) {
    const Entity entity = list.order[index].second;
    const auto& transform = World().GetComponent<TransformComponent>(entity);
    const float mirror = list.IsCharacter(entity) ? ControlledCharacter::Instance().facing : 1.f;
    const glm::mat4 model = SpriteModelMatrix(transform, mirror);
    const glm::vec4 window(sprite.uvScale, sprite.uvOffset);
    if (mode == Mode::Plain) {
        ForEachVisiblePart(sprite.texture, window, [&](const glm::vec4& box) { Add(sprite.texture, model, window, colour, box); });
        return;
    }
    list.GatherCovers(model, index);
    ForEachVisiblePart(sprite.texture, window, [&](const glm::vec4& box) {
        for (const glm::vec4& piece : list.CutAroundCovers(box)) Add(sprite.texture, model, window, colour, piece);
    });
}

// Tiles are sprites at their own world positions, with the entity's rotation and scale;
// those outside the view are left out.
void SpriteRenderer::AddTileMap(Entity entity, SpriteComponent& sprite, const glm::vec4& colour) {
    EcsWorld& world = World();
    const auto& tileMap = world.GetComponent<TileMapComponent>(entity);
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const float radius = TileRadius(transform);
    const AABB& view = ViewArea::Instance().bounds;
    glm::mat4 model = SpriteModelMatrix(transform, 1.f);
    for (const Tile& tile : tileMap.tiles) {
        if (!TileInView(tile, radius, view)) continue;
        model[3] = glm::vec4(tile.x, tile.y, 1.f, 1.f);
        const glm::vec4 window(tileMap.tileUVSize, tile.uMin, tile.vMin);
        newDraw = true;
        ForEachVisiblePart(sprite.texture, window, [&](const glm::vec4& box) { Add(sprite.texture, model, window, colour, box); });
    }
}

// Appends one quad to the last batch, or starts a new batch when its image lies in another
// array texture, its opacity differs, or (plain mode) a new sprite begins.
void SpriteRenderer::Add(const Texture& texture, const glm::mat4& model, const glm::vec4& window, const glm::vec4& colour,
                         const glm::vec4& box) {
    // Opaque texels under an opaque colour replace what lies below them, blended or not.
    const bool opaque = texture.opaque && colour.a == 1.f;
    const bool ownDraw = mode == Mode::Plain && newDraw;
    newDraw = false;
    if (batches.empty() || ownDraw || batches.back().array != texture.array || batches.back().opaque != opaque) {
        Batch next;
        next.first = static_cast<std::uint32_t>(vertices.size() / VERTICES_PER_SPRITE);
        next.array = texture.array;
        next.opaque = opaque;
        batches.push_back(next);
    }
    ++batches.back().count;
    const SpriteVertex vertex{glm::vec2(model[0]), glm::vec2(model[1]), glm::vec2(model[3]), window, colour, box,
                              static_cast<float>(texture.layer)};
    vertices.insert(vertices.end(), VERTICES_PER_SPRITE, vertex);
}

void SpriteRenderer::Upload() {
    if (batches.empty()) return;
    Reserve(vertices.size() / VERTICES_PER_SPRITE);
    bufferTurn = (bufferTurn + 1) % BUFFERS;
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[bufferTurn]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data());
    constexpr GLsizei stride = sizeof(SpriteVertex);
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(FIRST_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column0)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column1)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column3)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, window)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, colour)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, layer)));
    glVertexAttribPointer(FIRST_ATTRIBUTE + 6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, box)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

std::uint32_t SpriteRenderer::Draw() {
    if (batches.empty()) return 0;
    glBindVertexArray(vertexArray);
    boundTexture = 0;
    for (const Batch& batch : batches) DrawBatch(batch);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    return static_cast<std::uint32_t>(batches.size());
}

// An opaque batch is drawn without blending, which saves a software rasteriser reading and
// mixing every pixel it covers.
void SpriteRenderer::DrawBatch(const Batch& batch) {
    if (batch.opaque)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    if (batch.array != boundTexture) {
        boundTexture = batch.array;
        glBindTexture(GL_TEXTURE_2D_ARRAY, boundTexture);
    }
    const std::size_t firstIndex = static_cast<std::size_t>(batch.first) * INDICES_PER_SPRITE;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count) * INDICES_PER_SPRITE, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace Vantor
