/*
 * Draws the entity tree and turns clicks, drops and buttons into changes of selection and
 * parentage. Each frame it first takes over a pick made elsewhere, then draws the controls, and
 * then walks the root entities, each drawing its children recursively. Parent changes go through
 * two functions that check the request, send an event to the parent-child system and wrap it in a
 * history edit. Selection is a flag in each entity's hierarchy record, so every part of the window
 * reads the same state.
 */
#include "HierarchyWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/InspectorRules.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

// The payload carries the dragged entity alone: the receiver needs nothing else of its
// hierarchy record, and a record holding strings cannot be copied as bytes.
constexpr const char* HIERARCHY_PAYLOAD = "Hierarchy";
// Records read from a file may link in a circle; the tree stops drawing this deep.
constexpr int MAX_TREE_DEPTH = 64;

// Applies to the item drawn just before the call, so it must directly follow that item. NO_ENTITY
// means nothing was dropped on it in this frame.
Entity AcceptEntity() {
    Entity dropped = NO_ENTITY;
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(HIERARCHY_PAYLOAD))
            dropped = *static_cast<const Entity*>(payload->Data);
        ImGui::EndDragDropTarget();
    }
    return dropped;
}

}  // namespace

// Passing NO_ENTITY matches no entry and so clears the whole selection.
void SelectOnly(Entity entity) {
    EcsWorld& world = World();
    for (Entity other : world.GetActiveEntities()) world.GetHierarchyInfo(other).selected = other == entity;
}

// Returns true only when the parent change was sent. The edit is opened before the event and
// closed after it, so that the history can compare the two states; refused drops leave no history
// entry.
bool DropOnEntry(Entity target, Entity dragged) {
    switch (CheckReparent(target, dragged)) {
    case ReparentVerdict::Accepted:
        EditorHistory().BeginEdit(dragged);
        SendEvent(ParentSetEvent(target, dragged), {PARENT_CHILD_SYSTEM});
        EditorHistory().EndEdit(dragged);
        return true;
    case ReparentVerdict::SameEntity:
        return false;
    case ReparentVerdict::WouldCycle:
        EditorLog("\"" + World().GetHierarchyInfo(dragged).name + "\" cannot become a child of its own descendant \"" +
                  World().GetHierarchyInfo(target).name + "\"");
        return false;
    case ReparentVerdict::NotAlive:
        return false;
    }
    return false;
}

bool MakeRoot(Entity entity) {
    EcsWorld& world = World();
    // An entity that is already a root is turned away here, so it causes neither an event nor an
    // empty undo step.
    if (!world.IsAlive(entity) || world.GetHierarchyInfo(entity).parent == NO_ENTITY) return false;
    EditorHistory().BeginEdit(entity);
    SendEvent(ParentResetEvent(entity), {PARENT_CHILD_SYSTEM});
    EditorHistory().EndEdit(entity);
    return true;
}

// The request is cleared even if its entity has died since, so it is handled once and cannot
// select anything later.
void ImGuiEditorHierarchy::TakePickRequest() {
    EditorWindowManager& manager = EditorWindowManager::Instance();
    if (manager.selectedEntity == NO_ENTITY) return;
    if (World().IsAlive(manager.selectedEntity)) SelectOnly(manager.selectedEntity);
    manager.selectedEntity = NO_ENTITY;
}

void ImGuiEditorHierarchy::CreatePopup() {
    if (ImGui::Button("Create New Object")) ImGui::OpenPopup("Create");
    if (!ImGui::BeginPopup("Create")) return;
    if (ImGui::Selectable("2D Sprite")) {
        SelectOnly(NO_ENTITY);
        SendEvent(EditorCreateObjectEvent(), {EDITOR_SYSTEM});
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Creates a default sprite with sprite and transform component");
    if (ImGui::Selectable("Camera")) {
        const Entity camera = SceneManager::Instance().CreateCamera();
        // Only a camera that was really created is recorded; a failed creation returns NO_ENTITY
        // and leaves the history alone.
        if (camera != NO_ENTITY) EditorHistory().RecordCreated({camera});
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Creates a Camera Object");
    ImGui::EndPopup();
}

void ImGuiEditorHierarchy::MakeRootButton() {
    ImGui::SameLine();
    if (ImGui::Button("Make Root")) {
        EcsWorld& world = World();
        // MakeRoot sends events while the loop runs, so the loop walks a copy of the list. Each
        // selected entity becomes its own history edit.
        for (Entity entity : std::vector<Entity>(world.GetActiveEntities()))
            if (world.GetHierarchyInfo(entity).selected) MakeRoot(entity);
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Drop an entry here, or click, to make it (or the selection) a root");
    if (const Entity dropped = AcceptEntity(); dropped != NO_ENTITY) MakeRoot(dropped);
}

void ImGuiEditorHierarchy::Update() {
    EditorWindowManager::Instance().PlaceOnFirstUse("Hierarchy");
    // A click on the viewport selects whether or not the list is shown.
    TakePickRequest();
    if (!ImGui::Begin("Hierarchy")) {
        // Dear ImGui requires End after every Begin, even when Begin reports the window as
        // collapsed.
        ImGui::End();
        return;
    }
    isHovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    CreatePopup();
    MakeRootButton();
    ImGui::TextUnformatted("Name");
    ImGui::SameLine();
    ImGui::InputText(" ", filter, FILTER_SIZE);

    EcsWorld& world = World();
    const std::string filterText = filter;
    // The list may change under a click (a drop re-parents): walk a copy of the roots.
    for (Entity entity : std::vector<Entity>(world.GetActiveEntities())) {
        const HierarchyInfo& info = world.GetHierarchyInfo(entity);
        if (info.entity == NO_ENTITY || info.parent != NO_ENTITY) continue;
        // The filter looks at roots alone and matches the beginning of the tag or the name. A
        // matching root shows its whole subtree, while a child whose root does not match stays
        // hidden.
        if (!filterText.empty() && !BeginsWith(info.tag, filterText) && !BeginsWith(info.name, filterText)) continue;
        DrawEntry(entity, 0);
    }
    // The rest of the window takes drops that make an entity a root again.
    const ImVec2 rest = ImGui::GetContentRegionAvail();
    // Dear ImGui does not accept an invisible button of zero size, so at least one pixel is kept
    // when the list fills the window.
    ImGui::InvisibleButton("##HierarchyRoot", ImVec2(std::max(rest.x, 1.f), std::max(rest.y, 1.f)));
    if (const Entity released = AcceptEntity(); released != NO_ENTITY) MakeRoot(released);
    ImGui::End();
}

// Draws one row, handles its click, drag, drop and context menu, then draws its children one level
// deeper. The depth limit also ends the recursion when records link in a circle.
void ImGuiEditorHierarchy::DrawEntry(Entity entity, int depth) {
    EcsWorld& world = World();
    if (!world.IsAlive(entity) || depth > MAX_TREE_DEPTH) return;
    HierarchyInfo& info = world.GetHierarchyInfo(entity);
    // The indent is part of the text: at depth 2, "Box" becomes two spaces, a backslash and "Box".
    const std::string label = depth == 0 ? info.name : std::string(static_cast<std::size_t>(depth), ' ') + "\\" + info.name;
    // Entities may share a name, and Dear ImGui derives a widget's identity from its label. The
    // entity number keeps rows and their context menus apart.
    ImGui::PushID(static_cast<int>(entity));
    if (ImGui::Selectable(label.c_str(), info.selected, ImGuiSelectableFlags_AllowDoubleClick)) {
        // A click toggles: on a selected row it clears the whole selection, on another it selects
        // that row alone and moves the camera to it. The flag is read before SelectOnly overwrites
        // it.
        const bool nowSelected = !info.selected;
        SelectOnly(nowSelected ? entity : NO_ENTITY);
        if (nowSelected && world.HasComponent<TransformComponent>(entity)) {
            CameraState& camera = CameraState::Instance();
            camera.position = world.GetComponent<TransformComponent>(entity).position;
            camera.depth = 0;
        }
    }
    if (ImGui::BeginDragDropSource()) {
        // Dear ImGui copies the payload's bytes, so passing the address of a parameter is enough.
        ImGui::SetDragDropPayload(HIERARCHY_PAYLOAD, &entity, sizeof(entity));
        ImGui::TextUnformatted(info.name.c_str());
        ImGui::EndDragDropSource();
    }
    const Entity dropped = AcceptEntity();
    if (dropped != NO_ENTITY) DropOnEntry(entity, dropped);
    if (ImGui::BeginPopupContextItem("Entry")) {
        // The parent is looked up again because the drop handled just above may have changed it.
        // The item is greyed out for a root.
        if (ImGui::MenuItem("Make Root", nullptr, false, world.GetHierarchyInfo(entity).parent != NO_ENTITY))
            MakeRoot(entity);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    // The record may have changed under the drop; read the children afresh.
    const std::vector<Entity> children = world.GetHierarchyInfo(entity).children;
    for (Entity child : children) DrawEntry(child, depth + 1);
}

}  // namespace Vantor
