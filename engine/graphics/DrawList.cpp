#include "DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteParts.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

namespace {

template <typename Outer, typename Inner>
bool Contains(const Outer& outer, const Inner& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

template <typename First, typename Second>
bool Overlap(const First& a, const Second& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

// Written out: sprites are drawn every frame, and most are not rotated.
glm::mat4 SpriteModelMatrix(const TransformComponent& transform, float mirror) {
    float cosine = 1.f, sine = 0.f;
    if (transform.rotation != 0.f) {
        cosine = std::cos(transform.rotation);
        sine = std::sin(transform.rotation);
    }
    glm::mat4 model(1.f);
    model[0] = glm::vec4(cosine * mirror * transform.scale.x, sine * mirror * transform.scale.x, 0.f, 0.f);
    model[1] = glm::vec4(-sine * transform.scale.y, cosine * transform.scale.y, 0.f, 0.f);
    model[3] = glm::vec4(transform.position, 1.f, 1.f);
    return model;
}

bool DrawList::IsCharacter(Entity entity) const { return (World().GetSignature(entity) & characters).any(); }

void DrawList::Build(const EntitySet& entities, const Signature& characterComponents) {
    characters = characterComponents;
    order.clear();
    const AABB view = ComputeViewRectangle();
    ViewArea::Instance().bounds = view;
    EcsWorld& world = World();
    for (Entity entity : entities) {
        auto& transform = world.GetComponent<TransformComponent>(entity);
        const bool neverCulled = IsCharacter(entity) || world.HasComponent<TileMapComponent>(entity) ||
                                 world.HasComponent<UIComponent>(entity);
        if (!neverCulled) {
            UpdateTransformBounds(transform);
            if (!BoxesTouchOrOverlap(view, transform.bounds)) continue;
        }
        order.emplace_back(transform.z, entity);
    }
    // Entities were added in ascending order, so sorting by (z, entity) keeps that order
    // among equal z, without the buffer a stable sort would allocate.
    std::sort(order.begin(), order.end());
}

// A sprite that lies wholly inside opaque parts of sprites drawn after it changes no pixel.
// Covers are the opaque parts of unrotated sprites under an opaque colour filter (a fully
// opaque image is one part); walking the order from the top, each sprite, widened by a pixel
// against rounding, is tested against the union of the covers above it (covers that share
// an edge leave no pixel between them), and coversAbove keeps how many covers lie above it.
// Characters, tile maps and UI are neither hidden nor covers: they are never culled, so their
// bounds are not kept fresh.
void DrawList::FindCovers(float pixel) {
    EcsWorld& world = World();
    pixelInWorld = pixel;
    hidden.assign(order.size(), false);
    coversAbove.assign(order.size(), 0);
    covers.clear();
    for (std::size_t index = order.size(); index-- > 0;) {
        coversAbove[index] = static_cast<std::uint32_t>(covers.size());
        const Entity entity = order[index].second;
        if (IsCharacter(entity) || world.HasComponent<TileMapComponent>(entity) || world.HasComponent<UIComponent>(entity))
            continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        if (!sprite.active || transform.rotation != 0.f) continue;
        const Area area{transform.bounds.min - pixelInWorld, transform.bounds.max + pixelInWorld};
        int budget = COVER_TEST_BUDGET;
        if (IsCovered(area, 0, budget)) {
            hidden[index] = true;
            continue;
        }
        LoadMissingTexture(sprite);
        if (sprite.colour.a == 1.f) AddCovers(sprite, SpriteModelMatrix(transform, 1.f));
    }
}

// The opaque parts of an unrotated sprite's image within its texture window, as world areas.
void DrawList::AddCovers(const SpriteComponent& sprite, const glm::mat4& model) {
    if (!sprite.texture.opaqueParts) return;
    const glm::vec4 window(sprite.uvScale, sprite.uvOffset);
    ForEachPart(*sprite.texture.opaqueParts, window, [&](const glm::vec4& box) {
        if (covers.size() >= MAX_COVERS) return;
        const glm::vec2 first(model * glm::vec4(glm::vec2(box.x, box.y) - 0.5f, 0.f, 1.f));
        const glm::vec2 last(model * glm::vec4(glm::vec2(box.z, box.w) - 0.5f, 0.f, 1.f));
        covers.push_back({glm::min(first, last), glm::max(first, last)});
    });
}

// Whether covers[first...] together hold `area`: the first cover that overlaps it either
// holds it, or the up to four pieces of `area` around that cover must be held by the
// covers after it. Each overlap spends one of `budget`; an area that runs the budget out
// counts as not covered, so a crowded frame draws rather than searches.
bool DrawList::IsCovered(const Area& area, std::size_t first, int& budget) const {
    for (std::size_t index = first; index < covers.size(); ++index) {
        const Area& cover = covers[index];
        if (!Overlap(area, cover)) continue;
        if (--budget < 0) return false;
        if (Contains(cover, area)) return true;
        const float middleLeft = std::max(area.min.x, cover.min.x), middleRight = std::min(area.max.x, cover.max.x);
        const Area parts[] = {
            {area.min, {cover.min.x, area.max.y}},                   // left of the cover
            {{cover.max.x, area.min.y}, area.max},                   // right of it
            {{middleLeft, area.min.y}, {middleRight, cover.min.y}},  // below it
            {{middleLeft, cover.max.y}, {middleRight, area.max.y}},  // above it
        };
        for (const Area& part : parts)
            if (part.min.x < part.max.x && part.min.y < part.max.y && !IsCovered(part, index + 1, budget)) return false;
        return true;
    }
    return false;
}

// The covers above entry `index` that overlap the quad of `model`, as boxes of quad
// fractions, each shrunk by a pixel: a part is cut only where a cover's pixels surely lie
// over it, whatever the rounding along the cut. None unless the quad is unrotated, so that
// its fractions map to world axes one to one.
void DrawList::GatherCovers(const glm::mat4& model, std::size_t index) {
    nearCovers.clear();
    const std::uint32_t count = index < coversAbove.size() ? coversAbove[index] : 0;
    const glm::vec2 origin(model[3]), scale(model[0].x, model[1].y);
    if (count == 0 || model[0].y != 0.f || model[1].x != 0.f || scale.x == 0.f || scale.y == 0.f) return;
    const glm::vec2 corner = origin + 0.5f * scale, opposite = origin - 0.5f * scale;
    const Area quad{glm::min(opposite, corner), glm::max(opposite, corner)};
    for (std::uint32_t cover = 0; cover < count; ++cover) {
        const Area inside{covers[cover].min + pixelInWorld, covers[cover].max - pixelInWorld};
        if (inside.min.x >= inside.max.x || inside.min.y >= inside.max.y || !Overlap(inside, quad)) continue;
        const glm::vec2 first = (inside.min - origin) / scale + 0.5f, last = (inside.max - origin) / scale + 0.5f;
        const glm::vec2 low = glm::min(first, last), high = glm::max(first, last);
        nearCovers.emplace_back(low.x, low.y, high.x, high.y);
    }
    fractionPixels = glm::abs(scale) / std::max(pixelInWorld, std::numeric_limits<float>::min());
}

// The pieces around each gathered cover that overlaps the box: left and right of it the full
// height, below and above it its width.
const std::vector<glm::vec4>& DrawList::CutAroundCovers(const glm::vec4& box) {
    pieces.assign(1, box);
    for (const glm::vec4& cover : nearCovers) {
        if (pieces.empty() || pieces.size() > MAX_PIECES) break;
        cutPieces.clear();
        for (const glm::vec4& piece : pieces) {
            const float middleLeft = std::max(piece.x, cover.x), middleRight = std::min(piece.z, cover.z);
            const float middleBottom = std::max(piece.y, cover.y), middleTop = std::min(piece.w, cover.w);
            if ((middleRight - middleLeft) * fractionPixels.x < MIN_CUT_PIXELS ||
                (middleTop - middleBottom) * fractionPixels.y < MIN_CUT_PIXELS) {
                cutPieces.push_back(piece);
                continue;
            }
            if (cover.x > piece.x) cutPieces.emplace_back(piece.x, piece.y, cover.x, piece.w);
            if (cover.z < piece.z) cutPieces.emplace_back(cover.z, piece.y, piece.z, piece.w);
            if (cover.y > piece.y) cutPieces.emplace_back(middleLeft, piece.y, middleRight, cover.y);
            if (cover.w < piece.w) cutPieces.emplace_back(middleLeft, cover.w, middleRight, piece.w);
        }
        pieces.swap(cutPieces);
    }
    return pieces;
}

}  // namespace Vantor
