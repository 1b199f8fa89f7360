// The transform gizmo: its model matrix, the mapping between world and picture, the
// write-back of a drag into the transform, snapping, and whole drags driven by plain mouse
// input (no window).
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "editor/Gizmo.h"
#include "engine/core/TransformComponent.h"

namespace Vantor::Testing {
namespace {

constexpr float PI = 3.14159265f;

TransformComponent MakeTransform(glm::vec2 position, glm::vec2 scale, float rotation) {
    TransformComponent transform;
    transform.position = position;
    transform.scale = scale;
    transform.rotation = rotation;
    return transform;
}

float ColumnLength(const glm::mat4& model, int column) { return glm::length(glm::vec2(model[column])); }

// The game's picture: a 2000 x 1125 world view around the camera at (200, -100), shown in a
// 640 x 360 rectangle at (300, 50): 3.125 world units per pixel.
constexpr glm::vec2 CAMERA{200.f, -100.f};
constexpr ScreenRect PICTURE{{300.f, 50.f}, {640.f, 360.f}};
constexpr float UNITS_PER_PIXEL = 3.125f;

glm::mat4 PictureViewProjection() {
    const glm::mat4 projection = glm::ortho(-1000.f, 1000.f, -562.5f, 562.5f, -24.f, 24.f);
    const glm::vec3 eye(CAMERA, 0.f);
    return projection * glm::lookAt(eye, eye + glm::vec3(0.f, 0.f, -1.f), glm::vec3(0.f, 1.f, 0.f));
}

TEST(GizmoMathTest, ModelMatrixShowsMagnitudesAndStandsInForATinyScale) {
    const glm::mat4 mirrored = GizmoMath::ModelMatrix(MakeTransform({10.f, 20.f}, {-64.f, 32.f}, 0.5f));
    EXPECT_FLOAT_EQ(mirrored[3].x, 10.f);
    EXPECT_FLOAT_EQ(mirrored[3].y, 20.f);
    EXPECT_NEAR(mirrored[0].x, 64.f * std::cos(0.5f), 1e-4f);  // unmirrored
    EXPECT_NEAR(mirrored[0].y, 64.f * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(ColumnLength(mirrored, 1), 32.f, 1e-4f);

    const glm::mat4 tiny = GizmoMath::ModelMatrix(MakeTransform({0.f, 0.f}, {0.f, -1e-9f}, 0.f));
    EXPECT_FLOAT_EQ(ColumnLength(tiny, 0), GizmoMath::TINY_SCALE_STAND_IN);
    EXPECT_FLOAT_EQ(ColumnLength(tiny, 1), GizmoMath::TINY_SCALE_STAND_IN);
    EXPECT_NE(glm::determinant(tiny), 0.f);
}

// Each row: a transform, the drag applied to its model matrix, and what the transform holds
// after the write-back.
struct WriteBackCase {
    const char* name;
    TransformComponent before;
    GizmoOperation operation;
    glm::mat4 (*drag)(const glm::mat4&);
    glm::vec2 position, scale;
    float rotation;
};

TEST(GizmoMathTest, WriteBackChangesOnlyWhatTheOperationChanges) {
    const TransformComponent mirrored = MakeTransform({10.f, 20.f}, {-64.f, 32.f}, 0.5f);
    const TransformComponent tiny = MakeTransform({5.f, 6.f}, {0.f, 0.f}, 0.f);
    const WriteBackCase cases[] = {
        {"mirrored, moved", mirrored, GIZMO_TRANSLATE,
         [](const glm::mat4& m) { return GizmoMath::Translated(m, GizmoHandle::Centre, {30.f, -4.f}, false); },
         {40.f, 16.f}, {-64.f, 32.f}, 0.5f},
        {"mirrored, turned", mirrored, GIZMO_ROTATE,
         [](const glm::mat4& m) { return GizmoMath::Rotated(m, 0.25f, false); }, {10.f, 20.f}, {-64.f, 32.f}, 0.75f},
        {"mirrored, stretched along x", mirrored, GIZMO_SCALE,
         [](const glm::mat4& m) { return GizmoMath::Scaled(m, {2.f, 1.f}, false); }, {10.f, 20.f}, {-128.f, 32.f}, 0.5f},
        {"tiny, moved", tiny, GIZMO_TRANSLATE,
         [](const glm::mat4& m) { return GizmoMath::Translated(m, GizmoHandle::AxisX, {7.f, 9.f}, false); },
         {12.f, 6.f}, {0.f, 0.f}, 0.f},
        {"tiny, turned", tiny, GIZMO_ROTATE,
         [](const glm::mat4& m) { return GizmoMath::Rotated(m, -0.7f, false); }, {5.f, 6.f}, {0.f, 0.f}, -0.7f},
        {"tiny, stretched along x", tiny, GIZMO_SCALE,
         [](const glm::mat4& m) { return GizmoMath::Scaled(m, {3.f, 1.f}, false); }, {5.f, 6.f}, {0.003f, 0.f}, 0.f},
        // A view of no extent maps the mouse to NaN: nothing is written.
        {"moved to no number", mirrored, GIZMO_TRANSLATE,
         [](const glm::mat4& m) { return GizmoMath::Translated(m, GizmoHandle::Centre, {NAN, 1.f}, false); },
         {10.f, 20.f}, {-64.f, 32.f}, 0.5f},
        {"turned by no number", mirrored, GIZMO_ROTATE,
         [](const glm::mat4& m) { return GizmoMath::Rotated(m, INFINITY, false); }, {10.f, 20.f}, {-64.f, 32.f}, 0.5f},
    };
    for (const WriteBackCase& row : cases) {
        SCOPED_TRACE(row.name);
        TransformComponent transform = row.before;
        GizmoMath::WriteBack(row.operation, row.drag(GizmoMath::ModelMatrix(transform)), transform);
        EXPECT_NEAR(transform.position.x, row.position.x, 1e-4f);
        EXPECT_NEAR(transform.position.y, row.position.y, 1e-4f);
        EXPECT_NEAR(transform.scale.x, row.scale.x, 1e-4f);
        EXPECT_EQ(transform.scale.y, row.scale.y);  // untouched, not rebuilt from the matrix
        EXPECT_NEAR(transform.rotation, row.rotation, 1e-5f);
    }
}

TEST(GizmoMathTest, RotationRoundTripsAndStaysOnTheStoredTurn) {
    // (stored angle, turn added by the drag): the written angle is their sum, also across
    // half a turn and for angles stored beyond a whole turn.
    const std::pair<float, float> cases[] = {{0.f, 0.f},  {0.3f, 0.f},  {-1.2f, 0.f}, {3.0f, 0.5f},
                                             {5.5f, 0.2f}, {12.f, -0.4f}, {-3.0f, -0.5f}};
    for (const auto& [stored, turn] : cases) {
        SCOPED_TRACE(testing::Message() << stored << " + " << turn);
        TransformComponent transform = MakeTransform({1.f, 2.f}, {-3.f, 4.f}, stored);
        GizmoMath::WriteBack(GIZMO_ROTATE, GizmoMath::Rotated(GizmoMath::ModelMatrix(transform), turn, false),
                             transform);
        EXPECT_NEAR(transform.rotation, stored + turn, 1e-4f);
    }
}

TEST(GizmoMathTest, WorldAndPictureMapOntoEachOther) {
    const glm::mat4 viewProjection = PictureViewProjection();
    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {CAMERA, {620.f, 230.f}},                                  // camera -> picture centre
        {CAMERA + glm::vec2(-1000.f, 562.5f), {300.f, 50.f}},      // view's top left -> picture's
        {CAMERA + glm::vec2(1000.f, -562.5f), {940.f, 410.f}},     // bottom right
        {CAMERA + glm::vec2(312.5f, 31.25f), {720.f, 220.f}},      // right and up: right and higher
    };
    for (const auto& [world, screen] : cases) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y);
        const glm::vec2 mapped = GizmoMath::WorldToScreen(viewProjection, PICTURE, world);
        EXPECT_NEAR(mapped.x, screen.x, 1e-3f);
        EXPECT_NEAR(mapped.y, screen.y, 1e-3f);
        const glm::vec2 back = GizmoMath::ScreenToWorld(viewProjection, PICTURE, screen);
        EXPECT_NEAR(back.x, world.x, 1e-2f);
        EXPECT_NEAR(back.y, world.y, 1e-2f);
    }
    // An empty picture maps nothing (no division by zero).
    EXPECT_EQ(GizmoMath::ScreenToWorld(viewProjection, ScreenRect{}, {5.f, 5.f}), glm::vec2(0.f, 0.f));
}

TEST(GizmoMathTest, SnappingRoundsWhatTheDragAdds) {
    const std::pair<float, float> snapped[] = {{14.f, 10.f}, {15.f, 20.f}, {-14.f, -10.f}, {-16.f, -20.f}};
    for (const auto& [value, expected] : snapped) EXPECT_FLOAT_EQ(GizmoMath::Snap(value, 10.f), expected) << value;
    EXPECT_FLOAT_EQ(GizmoMath::Snap(3.7f, 0.f), 3.7f);

    const glm::mat4 start = GizmoMath::ModelMatrix(MakeTransform({3.f, 4.f}, {10.f, 20.f}, 0.f));
    const glm::mat4 moved = GizmoMath::Translated(start, GizmoHandle::Centre, {26.f, -4.f}, true);
    EXPECT_FLOAT_EQ(moved[3].x, 33.f);  // off the grid start keeps its offset
    EXPECT_FLOAT_EQ(moved[3].y, 4.f);
    TransformComponent turned = MakeTransform({0.f, 0.f}, {1.f, 1.f}, 0.f);
    GizmoMath::WriteBack(GIZMO_ROTATE, GizmoMath::Rotated(start, 0.3f, true), turned);
    EXPECT_NEAR(turned.rotation, PI / 12.f, 1e-5f);  // 17 degrees -> 15
    const glm::mat4 scaled = GizmoMath::Scaled(start, {1.04f, 1.46f}, true);
    EXPECT_NEAR(ColumnLength(scaled, 0), 10.f, 1e-4f);
    EXPECT_NEAR(ColumnLength(scaled, 1), 30.f, 1e-4f);
    // A ratio through zero stops at the smallest ratio instead of collapsing the entity.
    EXPECT_NEAR(ColumnLength(GizmoMath::Scaled(start, {-2.f, 0.02f}, true), 0), 10.f * GizmoMath::MIN_SCALE_RATIO, 1e-5f);
}

// Whole drags through the gizmo with plain mouse input, as the editor feeds it each frame.
class GizmoDragTest : public ::testing::Test {
protected:
    static constexpr Entity ENTITY = 7;

    // One frame with the mouse at `mouse` (screen), the button held or not.
    GizmoResult Frame(glm::vec2 mouse, bool down, bool snap = false) {
        GizmoInput input;
        input.rect = PICTURE;
        input.viewProjection = PictureViewProjection();
        input.operation = operation;
        input.mouse = mouse;
        input.pressed = down && !wasDown;
        input.down = down;
        input.snap = snap;
        input.mayStart = mayStart;
        wasDown = down;
        gizmo.BeginFrame(input);
        const GizmoResult result = gizmo.Manipulate(ENTITY, transform, nullptr);
        EXPECT_EQ(gizmo.EndFrame(), NO_ENTITY);  // the entity showed its gizmo
        return result;
    }

    // Presses at `from`, drags to `to` over two frames and releases; returns how many frames
    // began, changed and ended a drag.
    glm::ivec3 DragFrom(glm::vec2 from, glm::vec2 to, bool snap = false) {
        glm::ivec3 counts(0);
        const glm::vec2 path[] = {from, (from + to) * 0.5f, to};
        for (const glm::vec2& mouse : path) Count(Frame(mouse, true, snap), counts);
        Count(Frame(to, false), counts);
        return counts;
    }

    static void Count(const GizmoResult& result, glm::ivec3& counts) {
        counts += glm::ivec3(result.began, result.changed, result.ended);
    }

    glm::vec2 Centre() const { return GizmoMath::WorldToScreen(PictureViewProjection(), PICTURE, transform.position); }

    Gizmo gizmo;
    GizmoOperation operation = GIZMO_TRANSLATE;
    TransformComponent transform = MakeTransform({200.f, -100.f}, {-64.f, 32.f}, 0.f);
    bool wasDown = false;
    bool mayStart = true;
};

TEST_F(GizmoDragTest, TranslateHandlesMoveByTheMatchingWorldDistance) {
    // The x arrow follows only the mouse's horizontal travel: 64 pixels right.
    const glm::vec2 onXArrow = Centre() + glm::vec2(50.f, 0.f);
    EXPECT_EQ(DragFrom(onXArrow, onXArrow + glm::vec2(64.f, 30.f)), glm::ivec3(1, 2, 1));
    EXPECT_NEAR(transform.position.x, 200.f + 64.f * UNITS_PER_PIXEL, 1e-2f);
    EXPECT_FLOAT_EQ(transform.position.y, -100.f);
    EXPECT_EQ(transform.scale, glm::vec2(-64.f, 32.f));

    // The y arrow points up on the picture; the centre square moves freely.
    const glm::vec2 onYArrow = Centre() + glm::vec2(0.f, -50.f);
    DragFrom(onYArrow, onYArrow + glm::vec2(40.f, -20.f));
    EXPECT_NEAR(transform.position.x, 400.f, 1e-2f);
    EXPECT_NEAR(transform.position.y, -100.f + 20.f * UNITS_PER_PIXEL, 1e-2f);
    DragFrom(Centre(), Centre() + glm::vec2(-8.f, 16.f));
    EXPECT_NEAR(transform.position.x, 400.f - 25.f, 1e-2f);
    EXPECT_NEAR(transform.position.y, -37.5f - 50.f, 1e-2f);

    // Ctrl: the move is a whole number of 10-unit steps (5 pixels = 15.625 units -> 20).
    DragFrom(Centre(), Centre() + glm::vec2(5.f, 0.f), true);
    EXPECT_NEAR(transform.position.x, 395.f, 1e-2f);
}

TEST_F(GizmoDragTest, RotateAndScaleByDrag) {
    operation = GIZMO_ROTATE;
    // A quarter turn on the ring, from its right to its top: counter-clockwise on screen.
    EXPECT_EQ(DragFrom(Centre() + glm::vec2(Gizmo::RING_RADIUS, 0.f), Centre() + glm::vec2(0.f, -Gizmo::RING_RADIUS)),
              glm::ivec3(1, 2, 1));
    EXPECT_NEAR(transform.rotation, PI / 2.f, 1e-4f);

    operation = GIZMO_SCALE;
    transform.rotation = 0.f;
    // The x handle pulled from 40 to 80 pixels out doubles the width; the mirror stays.
    DragFrom(Centre() + glm::vec2(40.f, 0.f), Centre() + glm::vec2(80.f, 3.f));
    EXPECT_NEAR(transform.scale.x, -128.f, 1e-3f);
    EXPECT_FLOAT_EQ(transform.scale.y, 32.f);
    // The uniform square: 100 pixels to the right doubles both.
    DragFrom(Centre(), Centre() + glm::vec2(Gizmo::UNIFORM_SCALE_PIXELS, 0.f));
    EXPECT_NEAR(transform.scale.x, -256.f, 1e-3f);
    EXPECT_NEAR(transform.scale.y, 64.f, 1e-3f);
}

TEST_F(GizmoDragTest, MissesAndLostDragsChangeNothing) {
    const TransformComponent before = transform;
    // Between the arms, outside the picture, and on a handle while the mouse is owned
    // elsewhere (another window lies over the picture).
    EXPECT_EQ(DragFrom(Centre() + glm::vec2(40.f, -40.f), Centre() + glm::vec2(90.f, -90.f)), glm::ivec3(0));
    EXPECT_EQ(DragFrom(PICTURE.min - glm::vec2(1.f), PICTURE.min + glm::vec2(50.f)), glm::ivec3(0));
    mayStart = false;
    EXPECT_EQ(DragFrom(Centre(), Centre() + glm::vec2(50.f)), glm::ivec3(0));
    mayStart = true;
    EXPECT_EQ(transform.position, before.position);

    // A drag whose entity stops showing a gizmo ends at the end of that frame.
    Frame(Centre(), true);
    ASSERT_TRUE(gizmo.Dragging());
    GizmoInput input;
    input.down = true;
    gizmo.BeginFrame(input);
    EXPECT_EQ(gizmo.EndFrame(), ENTITY);
    EXPECT_FALSE(gizmo.Dragging());
}

TEST(GizmoHitTest, HandlesAreFoundWithinTheirTolerance) {
    const glm::vec2 centre(100.f, 100.f), right(1.f, 0.f), up(0.f, -1.f);
    struct Case {
        GizmoOperation operation;
        glm::vec2 mouse;
        GizmoHandle handle;
    } cases[] = {
        {GIZMO_TRANSLATE, {103.f, 97.f}, GizmoHandle::Centre},
        {GIZMO_TRANSLATE, {170.f, 105.f}, GizmoHandle::AxisX},
        {GIZMO_TRANSLATE, {170.f, 107.f}, GizmoHandle::None},
        {GIZMO_TRANSLATE, {185.f, 100.f}, GizmoHandle::AxisX},
        {GIZMO_TRANSLATE, {187.f, 100.f}, GizmoHandle::None},
        {GIZMO_SCALE, {96.f, 40.f}, GizmoHandle::AxisY},
        {GIZMO_SCALE, {130.f, 130.f}, GizmoHandle::None},
        {GIZMO_ROTATE, {100.f, 175.f}, GizmoHandle::Ring},
        {GIZMO_ROTATE, {100.f, 100.f}, GizmoHandle::None},
        {GIZMO_ROTATE, {100.f, 177.f}, GizmoHandle::None},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Gizmo::HitTest(row.operation, centre, right, up, row.mouse), row.handle)
            << row.mouse.x << ", " << row.mouse.y;
}

}  // namespace
}  // namespace Vantor::Testing
