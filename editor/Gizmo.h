#pragma once
// The editor's transform gizmo: translate (an x arrow, a y arrow and a free-move centre
// square), rotate (a ring) and scale (an x and a y handle along the entity's own axes and
// a uniform centre square). It is drawn over the game picture with the same view and
// projection the game is drawn with, so each handle sits on its entity.
//
// The maths lives in GizmoMath as plain functions; the Gizmo class holds the hover and drag
// state and takes its mouse as plain data, so both run without a window. Drawing is
// optional: pass no draw list and nothing is drawn.
//
// Rotations are radians, as the transform stores them. Holding Ctrl snaps what a drag adds:
// a move in steps of 10 world units, a turn in steps of 15 degrees, a scale in steps of 0.1
// of the size the drag started from (steps of the change keep an entity that sits off the
// grid where it was until the mouse moves a whole step).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Types.h"

struct ImDrawList;

namespace Vantor {

class TransformComponent;

// The operation a gizmo performs; the viewport keeps it as a plain int for its radio buttons.
enum GizmoOperation : std::int32_t { GIZMO_TRANSLATE = 0, GIZMO_ROTATE = 1, GIZMO_SCALE = 2 };

// The parts of a gizmo the mouse takes hold of. The centre is the free move of translate
// and the uniform scale of scale; the ring belongs to rotate.
enum class GizmoHandle { None, AxisX, AxisY, Centre, Ring };

// Where the game picture is shown: its top-left corner and its size, in screen pixels
// (origin top left, y down).
struct ScreenRect {
    glm::vec2 min{0.f, 0.f};
    glm::vec2 size{0.f, 0.f};
};

namespace GizmoMath {

// A scale magnitude below this is drawn as TINY_SCALE_STAND_IN, so the matrix stays
// invertible and the gizmo keeps a direction for each axis.
constexpr float TINY_SCALE = 1.1920929e-7f;
constexpr float TINY_SCALE_STAND_IN = 0.001f;

constexpr float SNAP_DISTANCE = 10.f;             // world units
constexpr float SNAP_ANGLE = 0.2617993878f;       // 15 degrees, in radians
constexpr float SNAP_SCALE = 0.1f;                // of the starting size

// translate(x, y, 0) x rotate(rotation about z) x scale(|sx|, |sy|, 1): a mirrored sprite
// shows an unmirrored gizmo.
glm::mat4 ModelMatrix(const TransformComponent& transform);

// World point -> screen pixel inside `rect`, and back, through `viewProjection`
// (projection x camera view). The picture fills `rect`, so the view's left edge is the
// rect's left edge and the view's top its top.
glm::vec2 WorldToScreen(const glm::mat4& viewProjection, const ScreenRect& rect, glm::vec2 world);
glm::vec2 ScreenToWorld(const glm::mat4& viewProjection, const ScreenRect& rect, glm::vec2 screen);

// Writes back into `transform` only what `operation` changes in `model`: translate the
// position; rotate the angle of the first column (atan2, taken on the turn nearest the
// stored angle, so a drag across half a turn does not jump by a whole one); scale the
// lengths of the first two columns, each only when it differs from the stored size, keeping
// the stored sign (a mirrored sprite stays mirrored). A column of length zero leaves the
// angle alone, and a matrix holding no number (infinite or NaN) changes nothing.
void WriteBack(GizmoOperation operation, const glm::mat4& model, TransformComponent& transform);

// `value` rounded to the nearest whole multiple of `step` (unchanged when step <= 0).
float Snap(float value, float step);

// The drags, each from the model matrix the drag started with.
// Moves the translation by `worldDelta`, only along x or y for an axis handle.
glm::mat4 Translated(const glm::mat4& start, GizmoHandle handle, glm::vec2 worldDelta, bool snap);
// Turns the upper 2 x 2 by `angle` radians about the translation.
glm::mat4 Rotated(const glm::mat4& start, float angle, bool snap);
// Multiplies the first column by ratio.x and the second by ratio.y; ratios are kept at or
// above MIN_SCALE_RATIO so a drag through the centre never collapses the entity.
constexpr float MIN_SCALE_RATIO = 0.01f;
glm::mat4 Scaled(const glm::mat4& start, glm::vec2 ratio, bool snap);

}  // namespace GizmoMath

// What the editor tells the gizmo each frame.
struct GizmoInput {
    ScreenRect rect;                 // the game picture
    glm::mat4 viewProjection{1.f};   // projection x camera view
    GizmoOperation operation = GIZMO_TRANSLATE;
    glm::vec2 mouse{0.f, 0.f};       // screen pixels
    bool pressed = false;            // the left button went down this frame
    bool down = false;               // the left button is held
    bool snap = false;               // Ctrl is held
    bool mayStart = true;            // nothing else (another window, a popup) owns the mouse
};

// What happened to one entity's gizmo this frame.
struct GizmoResult {
    bool began = false;    // a drag started on it (the transform is not changed yet)
    bool changed = false;  // its transform was written
    bool ended = false;    // its drag finished
};

class Gizmo {
public:
    // Screen sizes of the handles, in pixels.
    static constexpr float AXIS_LENGTH = 80.f;
    static constexpr float CENTRE_HALF = 7.f;
    static constexpr float RING_RADIUS = 70.f;
    static constexpr float HIT_TOLERANCE = 6.f;
    // Pixels of mouse travel (right or up) that double the size in a uniform scale.
    static constexpr float UNIFORM_SCALE_PIXELS = 100.f;

    // Starts a frame: forgets the hover of the last one.
    void BeginFrame(const GizmoInput& frameInput);
    // Hit-tests, drags and (with a draw list) draws the gizmo of one entity. Call it for each
    // entity that shows a gizmo; while a drag runs only the dragged entity responds.
    GizmoResult Manipulate(Entity entity, TransformComponent& transform, ImDrawList* drawList);
    // Ends the frame. A drag whose entity showed no gizmo this frame (it was deselected,
    // left the view or was destroyed) stops; its entity is returned so the caller can close
    // the gesture; NO_ENTITY otherwise.
    Entity EndFrame();

    // Whether the mouse is over a handle or a drag runs: a click is the gizmo's then, not a
    // pick of what lies under it.
    bool WantsMouse() const { return hovered.handle != GizmoHandle::None || Dragging(); }
    bool Dragging() const { return drag.entity != NO_ENTITY; }

    // The handle of `operation` under `mouse` for a gizmo centred at `centre` with the given
    // unit screen directions of its x and y axes; None when the mouse misses.
    static GizmoHandle HitTest(GizmoOperation operation, glm::vec2 centre, glm::vec2 xDirection, glm::vec2 yDirection,
                               glm::vec2 mouse);

private:
    struct Axes {
        glm::vec2 centre;      // screen
        glm::vec2 x, y;        // unit screen directions of the handles
    };
    struct Hover {
        Entity entity = NO_ENTITY;
        GizmoHandle handle = GizmoHandle::None;
    };
    struct Drag {
        Entity entity = NO_ENTITY;
        GizmoHandle handle = GizmoHandle::None;
        GizmoOperation operation = GIZMO_TRANSLATE;
        glm::mat4 startModel{1.f};
        glm::vec2 startMouse{0.f, 0.f};  // screen
        Axes startAxes{};
    };

    Axes AxesOf(const glm::mat4& model) const;
    glm::mat4 Dragged() const;
    void Draw(ImDrawList* drawList, const Axes& axes, GizmoHandle highlighted) const;

    GizmoInput input;
    Hover hovered;
    Drag drag;
    bool dragSeen = false;
};

// The editor's one gizmo: the viewport draws it, and picking asks it whether a click on
// the picture belongs to a handle.
Gizmo& EditorGizmo();

// One editor frame of the gizmos over the game picture at `picture`: the gizmo of each of
// `entities` (those selected and in view) is drawn into `drawList`, hit-tested and dragged
// with Dear ImGui's mouse and Ctrl, through the view and projection the game was drawn
// with. A drag starts only when `mayStart` (the picture is hovered, no popup is open). A
// changed transform moves its children with it, and a child keeps its new place. Each drag
// is one gesture of the editor's history: one undo step however many frames it lasts. Call it
// every editor frame, with no entities while gizmos are not shown, so that a drag whose
// entity stopped showing its gizmo ends.
void ManipulateEditorGizmos(const std::vector<Entity>& entities, const ScreenRect& picture, GizmoOperation operation,
                            bool mayStart, ImDrawList* drawList);

}  // namespace Vantor
