// Box bounds, overlap and segment tests; layers and the collider copy rule.
#include <gtest/gtest.h>

#include "engine/core/ComponentArray.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerManager.h"

namespace Vantor {
namespace {

// Builds a box with its bounds computed, for tests that call the geometry functions directly
// without a world. The offsets have to be set before UpdateBoxBounds, which derives min and max
// from them and the transform; the overlap and segment tests then work on those bounds. The layer
// tests share the single LayerManager and reset it before use, since its layers outlive a test.
// The collider copy and mass tests build their own objects.
BoxCollider2DComponent BoxAt(glm::vec2 position, glm::vec2 scale, glm::vec2 scaleOffset = {0, 0},
                             glm::vec2 centerOffset = {0, 0}) {
    TransformComponent transform;
    transform.position = position;
    transform.scale = scale;
    BoxCollider2DComponent box;
    box.aabb.scaleOffset = scaleOffset;
    box.aabb.centerOffset = centerOffset;
    UpdateBoxBounds(box, transform);
    return box;
}

// The size is scale plus scaleOffset with the sign dropped, around position plus centerOffset. In
// the third case the size is (4, 2) around (11, 9), giving (9, 8) to (13, 10). In the last one 2 -
// 6 = -4 becomes a width of 4, so min stays below max.
TEST(BoxBounds, FollowTheTransformWithOffsetsAndIgnoreTheSignOfTheScale) {
    struct Case {
        glm::vec2 scale, scaleOffset, centerOffset, min, max;
    };
    const Case cases[] = {
        {{2, 4}, {0, 0}, {0, 0}, {9, 8}, {11, 12}},
        {{-2, -4}, {0, 0}, {0, 0}, {9, 8}, {11, 12}},
        {{2, 4}, {2, -2}, {1, -1}, {9, 8}, {13, 10}},
        // An offset larger than the scale still gives a positive size.
        {{2, 2}, {-6, 0}, {0, 0}, {8, 9}, {12, 11}},
    };
    for (const Case& c : cases) {
        const auto box = BoxAt({10, 10}, c.scale, c.scaleOffset, c.centerOffset);
        EXPECT_EQ(box.aabb.min, c.min);
        EXPECT_EQ(box.aabb.max, c.max);
    }
}

// Both boxes reach 1 unit from their centres, so a distance of 2 on an axis is an exact touch, and
// (2, 2) meets only in a corner. Both argument orders must agree.
TEST(BoxOverlap, TouchingCountsAndAGapDoesNot) {
    const auto a = BoxAt({0, 0}, {2, 2});
    struct Case {
        glm::vec2 position;
        bool overlaps;
    };
    for (const Case& c : {Case{{2, 0}, true}, Case{{0, -2}, true}, Case{{2, 2}, true}, Case{{1, 1}, true},
                          Case{{2.001f, 0}, false}, Case{{0, 2.001f}, false}}) {
        const auto b = BoxAt(c.position, {2, 2});
        EXPECT_EQ(BoxesOverlap(a, b), c.overlaps) << c.position.x << "," << c.position.y;
        EXPECT_EQ(BoxesOverlap(b, a), c.overlaps);
    }
}

// This asks about edges, not about containment, which is why a segment wholly inside gives false.
// The box spans -1 to 1 on both axes: the first segment leaves through x = 1 at y = 0.1, and the
// last one meets only the point (1, 1).
TEST(SegmentCrossesBox, CrossingAnEdgeIsTrueStayingInsideOrOutsideIsFalse) {
    const auto box = BoxAt({0, 0}, {2, 2});
    struct Case {
        glm::vec2 from, to;
        bool crosses;
    };
    const Case cases[] = {
        {{0, 0}, {5, 0.5f}, true},     // from the centre out through the right edge
        {{-5, 0}, {5, 0}, true},       // straight through
        {{0, 3}, {0, 0.5f}, true},     // down through the top edge
        {{-0.5f, 0}, {0.5f, 0}, false},  // wholly inside
        {{-5, 3}, {5, 3}, false},      // passes above
        {{3, -5}, {3, 5}, false},      // passes to the right
        {{0, 2}, {2, 0}, true},        // grazes the top right corner
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentCrossesBox(c.from, c.to, box), c.crosses) << c.from.x << "," << c.from.y;
}

TEST(Layers, ManagerStartsWithThreeLayersAndKeepsIndicesOnRemoval) {
    LayerManager& layers = LayerManager::Instance();
    layers.Reset();
    EXPECT_EQ(layers.GetLayerCount(), 3u);
    EXPECT_EQ(layers.GetLayerId("Light"), 1);
    // Names are matched with their case.
    EXPECT_EQ(layers.GetLayerId("light"), -1);
    // Removal leaves a hole at index 1 instead of moving Dark down, so layer bits already stored
    // in colliders keep their meaning.
    layers.RemoveLayer(1);
    EXPECT_EQ(layers.GetLayerName(1), "");
    EXPECT_EQ(layers.GetLayerName(2), "Dark");
    // The count is 2 and index 2 is taken: nothing is added.
    EXPECT_FALSE(layers.AddLayer("Water"));
    EXPECT_EQ(layers.GetLayerId("Water"), -1);
    layers.Reset();
    EXPECT_TRUE(layers.AddLayer("Water"));
    EXPECT_EQ(layers.GetLayerId("Water"), 3);
    // Collider layer sets hold 32 bits; a 33rd layer is refused.
    while (layers.GetLayerCount() < MAX_LAYERS) ASSERT_TRUE(layers.AddLayer("Extra"));
    // After Water the count is 4, so the loop adds 28 layers named Extra; a repeated name is
    // accepted until the limit.
    EXPECT_FALSE(layers.AddLayer("One too many"));
    EXPECT_EQ(layers.GetLayerCount(), MAX_LAYERS);
    // Leaves the shared manager with its starting layers for whatever runs next.
    layers.Reset();
}

TEST(Layers, MatchNeedsBothDirectionsAndBadIndicesChangeNothing) {
    LayerManager::Instance().Reset();
    ColliderComponent light, dark;
    ASSERT_TRUE(light.SetLayer("Light"));
    ASSERT_TRUE(dark.SetLayer("Dark"));
    // Exactly bit 1, so SetLayer replaces the default layer (bit 0) and does not add to it.
    EXPECT_EQ(light.layer.to_ulong(), 2ul);
    EXPECT_TRUE(LayersMatch(light, dark));
    // Only dark refuses; light still accepts Dark. One refusal must be enough, whichever collider
    // is passed first.
    dark.SetCollidesWith(1, false);
    EXPECT_FALSE(LayersMatch(light, dark));
    EXPECT_FALSE(LayersMatch(dark, light));

    // The valid indices are 0 to 31, so 32 is the first one refused.
    EXPECT_FALSE(light.SetLayer(32u));
    EXPECT_FALSE(light.SetLayer("Nowhere"));
    EXPECT_FALSE(light.SetCollidesWith(40, false));
    EXPECT_EQ(light.layer.to_ulong(), 2ul);
    EXPECT_TRUE(light.collidesWith.all());

    EXPECT_EQ(LowestLayerIndex(LayerSet(0b1100)), 2);
    EXPECT_EQ(LowestLayerIndex(LayerSet(0)), -1);
}

TEST(ColliderCopy, GivesANewDefaultShapeOfTheSameKindAndTheLayers) {
    auto circle = std::make_shared<CircleShape>();
    // Differs from the default radius of 1, so the check on the copy can tell a new default shape
    // from a cloned one.
    circle->radius = 7.f;
    ColliderComponent source(circle);
    source.layer = LayerSet(4);
    source.collidesWith = LayerSet(6);

    ComponentArray<ColliderComponent> array;
    array.InsertData(1, source);
    array.CopyComponent(1, 2);
    const ColliderComponent& copy = array.GetData(2);
    ASSERT_NE(copy.shape, nullptr);
    EXPECT_NE(copy.shape, circle);
    EXPECT_EQ(copy.shape->GetType(), ShapeType::Circle);
    EXPECT_FLOAT_EQ(static_cast<const CircleShape&>(*copy.shape).radius, 1.f);
    EXPECT_EQ(copy.layer.to_ulong(), 4ul);
    EXPECT_EQ(copy.collidesWith.to_ulong(), 6ul);

    // A source without a shape gives a default box and a new collider's layer sets, even in
    // a storage slot whose previous holder had other layers.
    array.RemoveData(2);
    // Inserted after entity 2 gave up its storage, so layer sets 4 and 6 left behind there would
    // show in the checks below.
    ColliderComponent shapeless;
    array.InsertData(3, shapeless);
    const ColliderComponent& fromShapeless = array.GetData(3);
    ASSERT_NE(fromShapeless.shape, nullptr);
    EXPECT_EQ(fromShapeless.shape->GetType(), ShapeType::Box);
    EXPECT_EQ(fromShapeless.layer.to_ulong(), 1ul);
    EXPECT_TRUE(fromShapeless.collidesWith.all());
}

TEST(Shapes, MassPropertiesOfTheThreeShapes) {
    BoxShape box;
    box.width = 2.f;
    box.height = 3.f;
    EXPECT_FLOAT_EQ(box.ComputeMass(2.f).mass, 12.f);
    // Inertia is mass * (w * w + h * h) / 12, here 12 * (4 + 9) / 12 = 13.
    EXPECT_FLOAT_EQ(box.ComputeMass(2.f).inertia, 12.f * 13.f / 12.f);
    PolygonShape square;
    // The centroid is (0, 0.5). Inertia about it is 13; about the origin it would be 13 + 12 *
    // 0.25 = 16, so the expected value fixes the reference point.
    square.vertices = {{-1, -1}, {1, -1}, {1, 2}, {-1, 2}};  // the same 2 x 3 box, off centre
    EXPECT_FLOAT_EQ(square.ComputeMass(2.f).mass, 12.f);
    EXPECT_NEAR(square.ComputeMass(2.f).inertia, 13.f, 1e-4f);
    // A polygon without vertices must give zero mass.
    EXPECT_FLOAT_EQ(PolygonShape().ComputeMass(1.f).mass, 0.f);
    CircleShape circle;
    EXPECT_NEAR(circle.ComputeMass(1.f).mass, 3.14159f, 1e-5f);
}

}  // namespace
}  // namespace Vantor
