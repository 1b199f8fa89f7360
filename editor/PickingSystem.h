#pragma once
// Turns clicks into entity picks. A left click picks the topmost entity under the cursor (the
// highest transform depth, ties to the later entity) and tells the menus, and the editor
// while it is editing a stopped game; a double click picks among the visible UI elements for
// the editor only. A picked child stands for its parent.
#include <glm/vec2.hpp>

#include "engine/core/AABB.h"
#include "engine/core/System.h"

namespace Vantor {

class PickingSystem : public ListeningSystem {
public:
    PickingSystem() : ListeningSystem(PICKING_SYSTEM) {}

    void Init() override;
    void Update() override {}
    void Shutdown() override {}
    void Receive(Event& event) override;

    // The entity a click at `cursor` picks inside `view`, or NO_ENTITY: hidden UI elements
    // and the crosshair are never picked; with `uiOnly` only visible UI elements count. The
    // result is already replaced by its parent when it has one.
    Entity Pick(glm::vec2 cursor, const AABB& view, bool uiOnly) const;

private:
    void OnLeftClick();
    void OnDoubleClick();
    // Whether the editor, rather than the game, owns the picks now.
    static bool EditorPicks();
};

}  // namespace Vantor
