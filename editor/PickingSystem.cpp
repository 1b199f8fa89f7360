/*
 * Finds the entity under the cursor when a mouse event arrives and sends it on as an
 * EntPickedEvent. Receive sorts the events into OnLeftClick and OnDoubleClick, which both search
 * through Pick with the cursor and bounds shared in ViewArea. EditorPicks decides whether the
 * editor is among the receivers.
 */
#include "PickingSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CursorComponent.h"

namespace Vantor {

namespace {

// Edges count as inside, so a point on the shared edge of two boxes is in both.
bool Inside(glm::vec2 point, const AABB& box) {
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}

// Entities that could never be picked, whatever the cursor: the crosshair, a hidden UI
// element and, for a UI-only pick, everything that is not a UI element.
bool Pickable(EcsWorld& world, Entity entity, bool uiOnly) {
    if (world.HasComponent<CursorComponent>(entity)) return false;
    if (!world.HasComponent<UIComponent>(entity)) return !uiOnly;
    return world.GetComponent<UIComponent>(entity).uiActive;
}

}  // namespace

void PickingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<PickingSystem>(MakeSignature<TransformComponent>());
}

void PickingSystem::Receive(Event& event) {
    if (event.GetEventType() == EV_KEY_TRIGGERED) {
        if (const auto* key = dynamic_cast<const KeyEvent*>(&event); key && key->keyCode == KEY_LMB) OnLeftClick();
    }
    else if (event.GetEventType() == EV_MOUSE_DOUBLE_CLICK)
        OnDoubleClick();
}

bool PickingSystem::EditorPicks() {
    const SystemManager& systems = World().Systems();
    return systems.editorEnabled && !systems.Mode().Running();
}

Entity PickingSystem::Pick(glm::vec2 cursor, const AABB& view, bool uiOnly) const {
    EcsWorld& world = World();
    if (!Inside(cursor, view)) return NO_ENTITY;
    Entity candidate = NO_ENTITY;
    // Depths 3, 5, 5 pick the second 5, because only a smaller depth is skipped and an equal one
    // replaces the candidate.
    int bestDepth = 0;  // a negative depth is never picked
    for (Entity entity : entities) {
        if (!Pickable(world, entity, uiOnly)) continue;
        TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
        if (!Inside(transform.position, view)) continue;
        // The bounds are refreshed from the transform before the cursor is tested against them, so
        // the test does not use an old place or size.
        UpdateTransformBounds(transform);
        if (!Inside(cursor, transform.bounds) || transform.z < bestDepth) continue;
        candidate = entity;
        bestDepth = transform.z;
    }
    if (candidate == NO_ENTITY) return NO_ENTITY;
    // Goes up one level only: a grandchild yields its direct parent, not the root.
    const Entity parent = world.GetHierarchyInfo(candidate).parent;
    return parent != NO_ENTITY ? parent : candidate;
}

void PickingSystem::OnLeftClick() {
    if (entities.empty()) return;
    const ViewArea& area = ViewArea::Instance();
    const Entity picked = Pick(area.cursorWorld, area.bounds, false);
    if (picked == NO_ENTITY) return;
    EntPickedEvent event(picked);
    event.receivers = EditorPicks() ? MakeReceivers({MENU_CONTROLLER_SYSTEM, EDITOR_SYSTEM})
                                    : MakeReceivers({MENU_CONTROLLER_SYSTEM});
    EventDispatcher::Instance().DispatchEvent(event);
}

void PickingSystem::OnDoubleClick() {
    ViewArea& area = ViewArea::Instance();
    // Recomputed before the editor check, so the shared view bounds are renewed even when the
    // double click picks nothing.
    area.bounds = ComputeViewRectangle();
    if (!EditorPicks()) return;
    const Entity picked = Pick(area.cursorWorld, area.bounds, true);
    if (picked == NO_ENTITY) return;
    EntPickedEvent event(picked);
    event.receivers = MakeReceivers({EDITOR_SYSTEM});
    EventDispatcher::Instance().DispatchEvent(event);
}

}  // namespace Vantor
