#pragma once
// "Hierarchy": the living entities as a tree by parent and child, a filter by name or tag,
// selection, re-parenting by drag and drop, and the "Create" popup. An entity becomes a root
// again by a drop on the "Make Root" button beside "Create New Object" (always in view), a
// click on that button (the selected entities), an entry's context menu item "Make Root", or
// a drop on the empty space below the list.
#include "editor/IEditable.h"
#include "engine/core/Types.h"

namespace Vantor {

class ImGuiEditorHierarchy : public IEditable {
public:
    void Update() override;

    bool isHovered = false;

private:
    void DrawEntry(Entity entity, int depth);
    void CreatePopup();
    void TakePickRequest();
    void MakeRootButton();

    static constexpr std::size_t FILTER_SIZE = 64;
    char filter[FILTER_SIZE] = "";
};

// Selects `entity` alone (NO_ENTITY selects nothing).
void SelectOnly(Entity entity);
// The "Hierarchy" drop of `dragged` on `target`'s entry: re-parents when the parent-child
// rules allow it, says why in the console when they do not. Returns whether it re-parented.
bool DropOnEntry(Entity target, Entity dragged);
// Makes a child entity a root again, as one undo step. False (nothing changes) for a root or
// an entity that is gone.
bool MakeRoot(Entity entity);

}  // namespace Vantor
