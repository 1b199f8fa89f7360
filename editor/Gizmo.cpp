/*
 * Turns mouse movement over the game picture into changes of an entity's position, rotation or
 * size. Each frame the caller gathers the mouse and the view into one input, passes the shown
 * entities through in turn, and then closes the frame; that order matters because the closing step
 * ends a drag whose entity never came by. A drag stores the matrix and mouse position it began
 * with, and each later frame computes a new matrix from that start, so rounding and snapping do
 * not pile up. Only the part the operation owns is copied back from the matrix to the transform.
 */
#include "Gizmo.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <imgui.h>

#include "editor/EditHistory.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/physics/ChildComponent.h"

namespace Vantor {

namespace {

constexpr float TWO_PI = 6.2831853072f;

// Handle colours; the handle under the mouse or being dragged turns yellow.
constexpr ImU32 X_COLOUR = IM_COL32(230, 60, 60, 255);
constexpr ImU32 Y_COLOUR = IM_COL32(60, 200, 60, 255);
constexpr ImU32 CENTRE_COLOUR = IM_COL32(70, 130, 255, 255);
constexpr ImU32 HIGHLIGHT_COLOUR = IM_COL32(255, 220, 40, 255);
constexpr ImU32 MARKER_COLOUR = IM_COL32(255, 255, 255, 200);
// These sizes are screen pixels and affect drawing alone. The areas the mouse can grab come from
// the constants in Gizmo, so changing an arrow here does not move its hit zone.
constexpr float LINE_THICKNESS = 3.f;
constexpr float ARROW_SIZE = 10.f;
constexpr float END_SQUARE_HALF = 5.f;
// With 48 segments each covers 7.5 degrees, and at a radius of 70 pixels the straight pieces stray
// from the true circle by only about 0.15 pixel.
constexpr int RING_SEGMENTS = 48;

// Drops the sign and lifts sizes near zero: -2 gives 2, and 0 gives 0.001. A zero column would
// make the matrix singular and leave its axis without a direction.
float ScaleMagnitude(float value) {
    const float magnitude = std::fabs(value);
    return magnitude < GizmoMath::TINY_SCALE ? GizmoMath::TINY_SCALE_STAND_IN : magnitude;
}

glm::vec2 Column(const glm::mat4& model, int index) { return {model[index].x, model[index].y}; }

// Distance from `point` to the segment a-b.
float SegmentDistance(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 along = b - a;
    const float lengthSquared = glm::dot(along, along);
    // The clamp keeps the nearest point between the ends: for a segment from (0,0) to (80,0), the
    // point (90,3) is measured from (80,0), about 10.4 away, not 3. A segment of no length is
    // measured from its start, which avoids a division by zero.
    const float t = lengthSquared > 0.f ? std::clamp(glm::dot(point - a, along) / lengthSquared, 0.f, 1.f) : 0.f;
    return glm::length(point - (a + along * t));
}

// The comparison is also false for NaN, so a direction that could not be computed yields the
// fallback as well as one of zero length.
glm::vec2 UnitOr(glm::vec2 direction, glm::vec2 fallback) {
    const float length = glm::length(direction);
    return length > 0.f ? direction / length : fallback;
}

ImVec2 ToIm(glm::vec2 point) { return {point.x, point.y}; }

void FilledSquare(ImDrawList* drawList, glm::vec2 centre, float half, ImU32 colour) {
    drawList->AddRectFilled(ToIm(centre - glm::vec2(half)), ToIm(centre + glm::vec2(half)), colour);
}

}  // namespace

namespace GizmoMath {

// The calls multiply on the right, so a point is scaled first, then turned, then moved. WriteBack
// relies on this: column 3 holds the position, and the lengths of columns 0 and 1 hold the sizes
// whatever the rotation.
glm::mat4 ModelMatrix(const TransformComponent& transform) {
    glm::mat4 model = glm::translate(glm::mat4(1.f), glm::vec3(transform.position, 0.f));
    model = glm::rotate(model, transform.rotation, glm::vec3(0.f, 0.f, 1.f));
    return glm::scale(model, glm::vec3(ScaleMagnitude(transform.scale.x), ScaleMagnitude(transform.scale.y), 1.f));
}

glm::vec2 WorldToScreen(const glm::mat4& viewProjection, const ScreenRect& rect, glm::vec2 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 0.f, 1.f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Normalised y points up and screen y points down, hence the flip. For a rect at (100,50) of
    // size (800,600), the normalised point (0.5,0.5) lands on pixel (700,200).
    return {rect.min.x + (ndc.x + 1.f) * 0.5f * rect.size.x, rect.min.y + (1.f - ndc.y) * 0.5f * rect.size.y};
}

glm::vec2 ScreenToWorld(const glm::mat4& viewProjection, const ScreenRect& rect, glm::vec2 screen) {
    // An empty picture has no inverse mapping. Returning one fixed point makes the start and
    // current mouse positions equal, so a translate or rotate drag adds nothing.
    if (rect.size.x <= 0.f || rect.size.y <= 0.f) return {0.f, 0.f};
    const glm::vec2 ndc{2.f * (screen.x - rect.min.x) / rect.size.x - 1.f, 1.f - 2.f * (screen.y - rect.min.y) / rect.size.y};
    const glm::vec4 world = glm::inverse(viewProjection) * glm::vec4(ndc, 0.f, 1.f);
    return glm::vec2(world) / world.w;
}

void WriteBack(GizmoOperation operation, const glm::mat4& model, TransformComponent& transform) {
    // A view with no extent (a window shrunk to nothing) maps the mouse to no number; such a
    // drag must never reach the transform, nor through it a saved level.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 2; ++row)
            if (!std::isfinite(model[column][row])) return;
    switch (operation) {
    case GIZMO_TRANSLATE:
        transform.position = glm::vec2(model[3]);
        return;
    case GIZMO_ROTATE: {
        const glm::vec2 first = Column(model, 0);
        const float length = glm::length(first);
        if (length <= 0.f) return;
        const float angle = std::atan2(first.y / length, first.x / length);
        // atan2 only answers within half a turn either way, so whole turns are added to land
        // nearest the stored angle. With 3.1 stored and a drag to 3.2, atan2 gives about -3.083;
        // the rounded difference is one turn, and 3.2 is written.
        transform.rotation = angle + TWO_PI * std::round((transform.rotation - angle) / TWO_PI);
        return;
    }
    case GIZMO_SCALE: {
        const glm::mat4 stored = ModelMatrix(transform);
        for (int axis = 0; axis < 2; ++axis) {
            const float length = glm::length(Column(model, axis));
            if (length != glm::length(Column(stored, axis)))
                transform.scale[axis] = std::copysign(length, transform.scale[axis]);
        }
        return;
    }
    }
}

// Halfway values round away from zero: with a step of 10, 14 gives 10, 15 gives 20 and -14 gives
// -10.
float Snap(float value, float step) { return step > 0.f ? std::round(value / step) * step : value; }

glm::mat4 Translated(const glm::mat4& start, GizmoHandle handle, glm::vec2 worldDelta, bool snap) {
    glm::vec2 delta = worldDelta;
    if (handle == GizmoHandle::AxisX) delta.y = 0.f;
    if (handle == GizmoHandle::AxisY) delta.x = 0.f;
    // The movement is snapped, not the final position: an entity at x = 3 dragged by 14 ends at
    // 13. Snapping comes after the axis filter, so a locked axis stays at zero.
    if (snap) delta = {Snap(delta.x, SNAP_DISTANCE), Snap(delta.y, SNAP_DISTANCE)};
    glm::mat4 moved = start;
    moved[3].x += delta.x;
    moved[3].y += delta.y;
    return moved;
}

glm::mat4 Rotated(const glm::mat4& start, float angle, bool snap) {
    const float turn = snap ? Snap(angle, SNAP_ANGLE) : angle;
    glm::mat4 turned = glm::rotate(glm::mat4(1.f), turn, glm::vec3(0.f, 0.f, 1.f)) * start;
    // Multiplying on the left turns the translation about the world's origin too. Putting the
    // starting translation back makes the entity turn on the spot.
    turned[3] = start[3];
    return turned;
}

glm::mat4 Scaled(const glm::mat4& start, glm::vec2 ratio, bool snap) {
    glm::mat4 scaled = start;
    for (int axis = 0; axis < 2; ++axis) {
        const float wanted = snap ? Snap(ratio[axis], SNAP_SCALE) : ratio[axis];
        // The floor is applied after snapping, since a ratio of 0.04 snaps to 0. It also catches
        // negative ratios from a drag past the centre, so the size shrinks to a hundredth and
        // never flips.
        scaled[axis] *= std::max(wanted, MIN_SCALE_RATIO);
    }
    return scaled;
}

}  // namespace GizmoMath

GizmoHandle Gizmo::HitTest(GizmoOperation operation, glm::vec2 centre, glm::vec2 xDirection, glm::vec2 yDirection,
                           glm::vec2 mouse) {
    if (operation == GIZMO_ROTATE)
        return std::fabs(glm::length(mouse - centre) - RING_RADIUS) <= HIT_TOLERANCE ? GizmoHandle::Ring
                                                                                     : GizmoHandle::None;
    const glm::vec2 offset = glm::abs(mouse - centre);
    // The centre square is tested before the arms because both arms start inside it and would
    // otherwise claim every grab there. The extra pixel widens it slightly beyond what is drawn.
    if (offset.x <= CENTRE_HALF + 1.f && offset.y <= CENTRE_HALF + 1.f) return GizmoHandle::Centre;
    const float toX = SegmentDistance(mouse, centre, centre + xDirection * AXIS_LENGTH);
    const float toY = SegmentDistance(mouse, centre, centre + yDirection * AXIS_LENGTH);
    if (std::min(toX, toY) > HIT_TOLERANCE) return GizmoHandle::None;
    // Where both arms are equally near, the x arm wins.
    return toX <= toY ? GizmoHandle::AxisX : GizmoHandle::AxisY;
}

// The drag itself survives from frame to frame. Clearing dragSeen here lets EndFrame tell whether
// Manipulate met the dragged entity in this frame.
void Gizmo::BeginFrame(const GizmoInput& frameInput) {
    input = frameInput;
    hovered = Hover{};
    dragSeen = false;
}

// Translate moves along the world's axes; rotate and scale show the entity's own.
Gizmo::Axes Gizmo::AxesOf(const glm::mat4& model) const {
    const glm::vec2 origin(model[3]);
    Axes axes{};
    axes.centre = GizmoMath::WorldToScreen(input.viewProjection, input.rect, origin);
    const bool local = input.operation != GIZMO_TRANSLATE;
    const glm::vec2 xWorld = local ? UnitOr(Column(model, 0), {1.f, 0.f}) : glm::vec2(1.f, 0.f);
    const glm::vec2 yWorld = local ? UnitOr(Column(model, 1), {0.f, 1.f}) : glm::vec2(0.f, 1.f);
    const auto screenDirection = [&](glm::vec2 world, glm::vec2 fallback) {
        // Projecting a second point one world unit away gives the direction as it appears on
        // screen, including the y flip. That is why the fallback for y is (0,-1), which is up in
        // pixels.
        return UnitOr(GizmoMath::WorldToScreen(input.viewProjection, input.rect, origin + world) - axes.centre, fallback);
    };
    axes.x = screenDirection(xWorld, {1.f, 0.f});
    axes.y = screenDirection(yWorld, {0.f, -1.f});
    return axes;
}

// Computes the matrix for the current mouse position, always from the state at the start of the
// drag. Moves and turns are measured in world space, while scaling is measured in pixels along the
// handle directions saved at the start.
glm::mat4 Gizmo::Dragged() const {
    const glm::mat4& viewProjection = input.viewProjection;
    switch (drag.operation) {
    case GIZMO_TRANSLATE: {
        const glm::vec2 delta = GizmoMath::ScreenToWorld(viewProjection, input.rect, input.mouse) -
                                GizmoMath::ScreenToWorld(viewProjection, input.rect, drag.startMouse);
        return GizmoMath::Translated(drag.startModel, drag.handle, delta, input.snap);
    }
    case GIZMO_ROTATE: {
        const glm::vec2 centre(drag.startModel[3]);
        const glm::vec2 from = GizmoMath::ScreenToWorld(viewProjection, input.rect, drag.startMouse) - centre;
        const glm::vec2 to = GizmoMath::ScreenToWorld(viewProjection, input.rect, input.mouse) - centre;
        // The difference may be off by a whole turn when the mouse crosses the ring's left side.
        // That does no harm: the matrix is the same, a full turn is exactly 24 snap steps, and
        // WriteBack picks the turn nearest the stored angle.
        return GizmoMath::Rotated(drag.startModel, std::atan2(to.y, to.x) - std::atan2(from.y, from.x), input.snap);
    }
    case GIZMO_SCALE: {
        glm::vec2 ratio(1.f, 1.f);
        const glm::vec2 now = input.mouse - drag.startAxes.centre;
        const glm::vec2 then = drag.startMouse - drag.startAxes.centre;
        if (drag.handle == GizmoHandle::Centre) {
            const glm::vec2 travel = input.mouse - drag.startMouse;
            // Up is negative in screen pixels, so travel.y is subtracted. Moving 30 right and 20
            // up gives 1 + 50 / 100, a ratio of 1.5.
            ratio = glm::vec2(1.f + (travel.x - travel.y) / UNIFORM_SCALE_PIXELS);
        } else {
            const glm::vec2 direction = drag.handle == GizmoHandle::AxisX ? drag.startAxes.x : drag.startAxes.y;
            const float startDistance = glm::dot(then, direction);
            // A grab this close to the centre has no length to compare with.
            const float axisRatio = std::fabs(startDistance) < 1.f ? 1.f : glm::dot(now, direction) / startDistance;
            // Only the dragged axis gets a ratio and the other stays at 1. A handle grabbed 80
            // pixels out and pulled to 120 gives 1.5.
            ratio[drag.handle == GizmoHandle::AxisX ? 0 : 1] = axisRatio;
        }
        return GizmoMath::Scaled(drag.startModel, ratio, input.snap);
    }
    }
    return drag.startModel;
}

// For the dragged entity this either writes the new transform or, once the button is up, ends the
// drag and keeps the values of the last frame. Any other entity is hit-tested and may start a
// drag.
GizmoResult Gizmo::Manipulate(Entity entity, TransformComponent& transform, ImDrawList* drawList) {
    GizmoResult result;
    if (drag.entity == entity) {
        dragSeen = true;
        if (!input.down) {
            drag = Drag{};
            result.ended = true;
        } else {
            const glm::vec2 position = transform.position, scale = transform.scale;
            const float rotation = transform.rotation;
            GizmoMath::WriteBack(drag.operation, Dragged(), transform);
            // Comparing values rather than assuming a change means a held but resting mouse does
            // not make the caller announce a move again.
            result.changed = position != transform.position || scale != transform.scale || rotation != transform.rotation;
        }
        Draw(drawList, AxesOf(GizmoMath::ModelMatrix(transform)), drag.handle);
        return result;
    }
    const Axes axes = AxesOf(GizmoMath::ModelMatrix(transform));
    GizmoHandle handle = GizmoHandle::None;
    const glm::vec2 inside = input.mouse - input.rect.min;
    const bool mouseInPicture =
        inside.x >= 0.f && inside.y >= 0.f && inside.x <= input.rect.size.x && inside.y <= input.rect.size.y;
    // The first entity in the caller's order whose handle is hit takes the hover, so overlapping
    // gizmos never respond together.
    if (!Dragging() && hovered.handle == GizmoHandle::None && input.mayStart && mouseInPicture)
        handle = HitTest(input.operation, axes.centre, axes.x, axes.y, input.mouse);
    if (handle != GizmoHandle::None) {
        hovered = Hover{entity, handle};
        if (input.pressed) {
            // The press only records the starting state; the transform is first written in a later
            // frame. The caller can therefore open its history entry on the began result while the
            // old values are still in place.
            drag = Drag{entity, handle, input.operation, GizmoMath::ModelMatrix(transform), input.mouse, axes};
            dragSeen = true;
            result.began = true;
        }
    }
    Draw(drawList, axes, handle);
    return result;
}

Entity Gizmo::EndFrame() {
    if (!Dragging() || dragSeen) return NO_ENTITY;
    const Entity lost = drag.entity;
    drag = Drag{};
    return lost;
}

void Gizmo::Draw(ImDrawList* drawList, const Axes& axes, GizmoHandle highlighted) const {
    if (!drawList) return;
    const auto colour = [&](GizmoHandle handle, ImU32 own) { return handle == highlighted ? HIGHLIGHT_COLOUR : own; };
    // While a drag runs, the shapes follow the operation it began with, which is also the one
    // Dragged applies, even if another operation is chosen meanwhile.
    const GizmoOperation operation = Dragging() ? drag.operation : input.operation;
    if (operation == GIZMO_ROTATE) {
        drawList->AddCircle(ToIm(axes.centre), RING_RADIUS, colour(GizmoHandle::Ring, CENTRE_COLOUR), RING_SEGMENTS,
                            LINE_THICKNESS);
        drawList->AddLine(ToIm(axes.centre), ToIm(axes.centre + axes.x * RING_RADIUS), MARKER_COLOUR, 1.f);
        FilledSquare(drawList, axes.centre, 2.f, MARKER_COLOUR);
        return;
    }
    const std::pair<glm::vec2, GizmoHandle> arms[] = {{axes.x, GizmoHandle::AxisX}, {axes.y, GizmoHandle::AxisY}};
    for (const auto& [direction, handle] : arms) {
        const ImU32 armColour = colour(handle, handle == GizmoHandle::AxisX ? X_COLOUR : Y_COLOUR);
        const glm::vec2 tip = axes.centre + direction * AXIS_LENGTH;
        drawList->AddLine(ToIm(axes.centre), ToIm(tip), armColour, LINE_THICKNESS);
        if (operation == GIZMO_SCALE) {
            FilledSquare(drawList, tip, END_SQUARE_HALF, armColour);
            continue;
        }
        const glm::vec2 side(-direction.y, direction.x);
        const glm::vec2 tail = tip - direction * ARROW_SIZE * 1.5f;
        // For an arm pointing right with its tip at 80 pixels, the arrow's point is at 85 and its
        // base at 65, 6 pixels to either side.
        drawList->AddTriangleFilled(ToIm(tip + direction * ARROW_SIZE * 0.5f), ToIm(tail + side * ARROW_SIZE * 0.6f),
                                    ToIm(tail - side * ARROW_SIZE * 0.6f), armColour);
    }
    FilledSquare(drawList, axes.centre, CENTRE_HALF, colour(GizmoHandle::Centre, CENTRE_COLOUR));
}

// One instance lives for the whole program because a drag has to be remembered between frames.
Gizmo& EditorGizmo() {
    static Gizmo gizmo;
    return gizmo;
}

namespace {

// The same view and projection the graphics system drew this frame with.
glm::mat4 GameViewProjection() {
    const auto graphics = World().GetSystem<GraphicsSystem>();
    // Without a graphics system there is no camera view, so the projection is used alone.
    return graphics ? appState.projection * graphics->CameraView() : appState.projection;
}

// A moved entity's children follow it, and a moved child keeps its new place instead of
// being put back at its old offset from its parent.
void AnnounceMoved(Entity entity) {
    if (World().HasComponent<ChildComponent>(entity)) SendEvent(ChildTransformEvent(entity, false), {PARENT_CHILD_SYSTEM});
    ParentTransformEvent moved(entity);
    moved.flagValue = true;
    SendEvent(moved, {PARENT_CHILD_SYSTEM});
}

}  // namespace

void ManipulateEditorGizmos(const std::vector<Entity>& entities, const ScreenRect& picture, GizmoOperation operation,
                            bool mayStart, ImDrawList* drawList) {
    const ImGuiIO& io = ImGui::GetIO();
    GizmoInput input;
    input.rect = picture;
    input.viewProjection = GameViewProjection();
    input.operation = operation;
    input.mouse = {io.MousePos.x, io.MousePos.y};
    input.pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    input.down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    input.snap = io.KeyCtrl;
    input.mayStart = mayStart;

    Gizmo& gizmo = EditorGizmo();
    gizmo.BeginFrame(input);
    EcsWorld& world = World();
    if (drawList) drawList->PushClipRect(ToIm(picture.min), ToIm(picture.min + picture.size), true);
    for (Entity entity : entities) {
        // A skipped entity never reaches Manipulate, so if it was being dragged, EndFrame reports
        // it below and its history entry is closed.
        if (!world.IsAlive(entity) || !world.HasComponent<TransformComponent>(entity)) continue;
        const GizmoResult result = gizmo.Manipulate(entity, world.GetComponent<TransformComponent>(entity), drawList);
        if (result.began) EditorHistory().BeginEdit(entity);
        if (result.changed) AnnounceMoved(entity);
        if (result.ended) EditorHistory().EndEdit(entity);
    }
    if (drawList) drawList->PopClipRect();
    if (const Entity lost = gizmo.EndFrame(); lost != NO_ENTITY) EditorHistory().EndEdit(lost);
}

}  // namespace Vantor
