/*
 * Draws the inspector and turns what its widgets change into undo steps. Each frame Update draws a
 * section for every selected living entity, then the level-wide panel. Both follow the same
 * pattern: open an edit before the widgets, draw them, and close it in the same frame unless one
 * of them is being held. The members editing and levelHolding carry a held edit over to the next
 * frame, so whatever stops a section from being drawn must also close its edit. Level settings and
 * layers go through the history as text, written and read back by the paired functions here.
 */
#include "InspectorWindow.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/ComponentTable.h"
#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/InspectorRules.h"
#include "editor/TileSetWindow.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/CameraSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

constexpr float NAME_FIELD_WIDTH = 75.f;
constexpr float RESET_ZOOM = 1.63f;

// The menu items of one place in the add or delete menu, in the table's order; adding wants
// the entity without the component, deleting with it.
void Items(Entity entity, MenuPlace place, bool adding) {
    // The whole table is walked for each place, so a row shows up only in the menu its add or
    // delete place names.
    for (const ComponentRow& row : ComponentRows()) {
        if ((adding ? row.addPlace : row.deletePlace) != place) continue;
        // Adding an item the entity lacks gives false != true, so the entry is enabled; one it
        // already has gives true != true and is greyed out. Deleting is the reverse.
        const bool enabled = HasItem(entity, row.item) != adding;
        if (!ImGui::MenuItem(row.MenuLabel(adding), nullptr, false, enabled)) continue;
        if (adding)
            AddItem(entity, row.item);
        else
            RemoveItem(entity, row.item);
    }
}

// Dear ImGui wants EndPopup and EndMenu only after a Begin that returned true, hence the early
// return and the nested blocks.
void ComponentPopup(Entity entity, const char* name, bool adding) {
    if (!ImGui::BeginPopup(name)) return;
    if (ImGui::BeginMenu("Component")) {
        Items(entity, MenuPlace::ComponentMenu, adding);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Colliders")) {
        Items(entity, MenuPlace::CollidersMenu, adding);
        ImGui::EndMenu();
    }
    Items(entity, MenuPlace::TopLevel, adding);
    ImGui::EndPopup();
}

// A text box that commits on Enter, and a button that commits too; returns the committed
// text (the box empties) or nothing.
bool CommitBox(const char* boxLabel, char* buffer, std::size_t size, const char* buttonLabel, std::string& committed) {
    ImGui::SameLine();
    ImGui::SetNextItemWidth(NAME_FIELD_WIDTH);
    // With this flag the box returns true on Enter only, not on each keystroke.
    bool commit = ImGui::InputText(boxLabel, buffer, size, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The |= draws the button even in the frame Enter is pressed; a short-circuiting || would make
    // it vanish for that frame.
    commit |= ImGui::Button(buttonLabel);
    if (!commit) return false;
    // Copied out before the buffer is cleared, since the caller needs the text after the box has
    // emptied.
    committed = buffer;
    buffer[0] = '\0';
    return true;
}

}  // namespace

// The order of the numbers is the format: ApplyLevelSettings reads them back by position, so a new
// value must be added to both at the same place.
std::string LevelSettingsText() {
    const CameraState& camera = CameraState::Instance();
    const glm::vec2 start = PlayerStatus::Instance().startPosition;
    std::ostringstream text;
    text.precision(9);  // every float reads back exactly
    text << camera.minBounds.x << ' ' << camera.minBounds.y << ' ' << camera.maxBounds.x << ' ' << camera.maxBounds.y
         << ' ' << camera.levelZoom << ' ' << start.x << ' ' << start.y;
    // Gravity comes last because it depends on the physics system: the text holds nine values with
    // it and seven without, and the first seven keep their places either way.
    if (auto physics = World().GetSystem<PhysicsSystem>()) text << ' ' << physics->gravityEnabled << ' ' << physics->gravity.y;
    return text.str();
}

// Writes straight into the live camera state and start position, in the order LevelSettingsText
// wrote them.
void ApplyLevelSettings(const std::string& text) {
    CameraState& camera = CameraState::Instance();
    glm::vec2& start = PlayerStatus::Instance().startPosition;
    std::istringstream read(text);
    read >> camera.minBounds.x >> camera.minBounds.y >> camera.maxBounds.x >> camera.maxBounds.y >> camera.levelZoom >>
        start.x >> start.y;
    if (auto physics = World().GetSystem<PhysicsSystem>()) read >> physics->gravityEnabled >> physics->gravity.y;
}

// One line a layer: its index, a space, its name.
std::string LayersText() {
    std::string text;
    for (const auto& [index, name] : LayerManager::Instance().Layers()) text += std::to_string(index) + " " + name + "\n";
    return text;
}

// Builds a complete new table and hands it over in one call, so layers absent from the text are
// not carried along.
void ApplyLayers(const std::string& text) {
    std::map<std::uint32_t, std::string> layers;
    std::istringstream read(text);
    for (std::string line; std::getline(read, line);) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        // Only the first space separates: "2 Enemy Shots" gives index 2 and the name "Enemy
        // Shots". std::stoul throws when the line does not start with a number, so the text has to
        // come from LayersText.
        layers[static_cast<std::uint32_t>(std::stoul(line.substr(0, space)))] = line.substr(space + 1);
    }
    LayerManager::Instance().Replace(layers);
}

// Gives the history a writer and a reader for each part, under the same names that the panels pass
// to BeginPartEdit and EndPartEdit.
void AddLevelParts() {
    EditorHistory().AddPart({LEVEL_PART, LevelSettingsText, ApplyLevelSettings});
    EditorHistory().AddPart({LAYERS_PART, LayersText, ApplyLayers});
}

// The name is checked before the object factory is asked to save, and each of the three outcomes
// leaves its own line in the editor log.
bool SaveEntityAsPrefab(const std::string& name, Entity entity) {
    const std::string problem = FileNameProblem(name);
    if (!problem.empty()) {
        EditorLog("cannot save the prefab \"" + name + "\": " + problem);
        return false;
    }
    if (!SceneManager::Instance().objectFactory.SaveArchetype(name, entity)) {
        EditorLog("the prefab \"" + name + "\" could not be saved; its files on disk are unchanged");
        return false;
    }
    EditorLog("saved the prefab \"" + name + "\"");
    return true;
}

void ImGuiInspector::NameAndTag(HierarchyInfo& info) {
    ImGui::TextUnformatted(info.name.c_str());
    ImGui::TextUnformatted("New Name");
    std::string committed;
    if (CommitBox("##EntityName", newName, NAME_SIZE, "Apply", committed)) info.name = committed;
    ImGui::TextUnformatted("Current Tag");
    ImGui::SameLine();
    ImGui::TextUnformatted(info.tag.c_str());
    ImGui::TextUnformatted("New Tag Name");
    if (CommitBox("##Tagging", newTag, TAG_SIZE, "Add New Tag", committed)) info.tag = committed;
}

// An entity with an archetype name is offered an update of that prefab; any other is saved as a
// new prefab under its own name.
void ImGuiInspector::PrefabButton(Entity entity, const HierarchyInfo& info) {
    if (!info.archetypeName.empty()) {
        if (ImGui::Button("Update Prefab")) {
            const auto& archetypes = SceneManager::Instance().objectFactory.archetypes;
            if (archetypes.count(info.name) != 0) SaveEntityAsPrefab(info.archetypeName, entity);
        }
    } else if (ImGui::Button("Save As Prefab")) {
        SaveEntityAsPrefab(info.name, entity);
    }
}

// Both popups are submitted every frame, right where their buttons open them. The ID pushed by
// EntitySection is part of a popup's identity, so opening and drawing must happen under the same
// one.
void ImGuiInspector::ComponentMenus(Entity entity) {
    ImGui::Separator();
    if (ImGui::Button("Add Component")) ImGui::OpenPopup("Add Component");
    ImGui::SameLine();
    if (ImGui::Button("Delete Component")) ImGui::OpenPopup("Delete Component");
    ComponentPopup(entity, "Add Component", true);
    ComponentPopup(entity, "Delete Component", false);
}

void ImGuiInspector::EntitySection(Entity entity) {
    EcsWorld& world = World();
    // Every change the section's widgets make is one undo step: from the frame a widget is
    // activated until the frame it is let go (a slider drag, typing a name), or the frame of
    // a one-click change (a menu item, a checkbox).
    EditHistory& history = EditorHistory();
    // True when this section held a widget at the end of the last frame. Its edit is then still
    // open and must not be begun again.
    const bool continuing = editing == entity;
    // Read before this section draws anything, to tell a widget held elsewhere from one activated
    // here.
    const bool activeBefore = ImGui::IsAnyItemActive();
    if (!continuing) history.BeginEdit(entity);
    // Several selected entities draw widgets with the same labels; the pushed ID keeps Dear ImGui
    // from mixing them up.
    ImGui::PushID(static_cast<int>(entity));
    NameAndTag(world.GetHierarchyInfo(entity));
    PrefabButton(entity, world.GetHierarchyInfo(entity));
    DrawComponentSections(entity);
    ComponentMenus(entity);
    const bool activeAfter = ImGui::IsAnyItemActive();
    // A slider drag: in the first frame nothing was active before and something is after, so the
    // section takes hold. In later frames activeAfter alone decides, and the frame of the release
    // ends the edit. A second selected entity drawn meanwhile sees activeBefore true and does not
    // claim the drag.
    const bool holding = continuing ? activeAfter : activeAfter && !activeBefore;
    if (holding) {
        editing = entity;
        editingDrawn = true;
    } else {
        history.EndEdit(entity);
        if (continuing) editing = NO_ENTITY;
    }
    // Cloning and deleting come after the section's edit has been handled, because each is
    // recorded as a step of its own.
    if (ImGui::Button("Clone Object")) {
        const Entity clone = SceneManager::Instance().CloneEntity(entity, true);
        if (clone != NO_ENTITY) history.RecordCreated({clone});
    }
    ImGui::SameLine();
    if (ImGui::Button("Delete Object")) {
        if (world.HasComponent<AudioEmitterComponent>(entity)) {
            SoundEntry& sound = world.GetComponent<AudioEmitterComponent>(entity).sound;
            // The sound system pointer can be null, so it is tested before the channel is paused.
            if (sound.system) sound.system->SetPaused(sound.channel, true);
        }
        // The history is told before the deletion is queued, while the entity and its components
        // are still there to record.
        history.RecordDeleting({entity});
        world.QueueEntityDeletion(entity);
    }
    ImGui::PopID();
}

void ImGuiInspector::CameraFields() {
    CameraState& camera = CameraState::Instance();
    // AlwaysClamp applies the limits to numbers typed with Ctrl+click too, not just to drags.
    const auto field = [](const char* label, float& value, FieldRange range) {
        ImGui::DragFloat(label, &value, range.speed, range.min, range.max, "%.3f", ImGuiSliderFlags_AlwaysClamp);
    };
    field("Camera X", camera.position.x, Ranges::CAMERA_PLACE);
    field("Camera Y", camera.position.y, Ranges::CAMERA_PLACE);
    field("Camera Min X", camera.minBounds.x, Ranges::CAMERA_PLACE);
    field("Camera Min Y", camera.minBounds.y, Ranges::CAMERA_PLACE);
    field("Camera Max X", camera.maxBounds.x, Ranges::CAMERA_PLACE);
    field("Camera Max Y", camera.maxBounds.y, Ranges::CAMERA_PLACE);
    glm::vec2& start = PlayerStatus::Instance().startPosition;
    field("Camera Start X", start.x, Ranges::CAMERA_PLACE);
    field("Camera Start Y", start.y, Ranges::CAMERA_PLACE);
    field("Level Camera Zoom", camera.levelZoom, Ranges::CAMERA_ZOOM);
    field("Camera Zoom", camera.zoom, Ranges::CAMERA_ZOOM);
    if (ImGui::Button("Reset Camera")) {
        // Position and zoom are the current view and not part of LevelSettingsText, so a reset
        // does not alter the text of the level part.
        camera.position = {0.f, 0.f};
        camera.zoom = RESET_ZOOM;
    }
}

void ImGuiInspector::LayerPanel() {
    LayerManager& layers = LayerManager::Instance();
    ImGui::TextUnformatted("Layer Name");
    bool add = ImGui::InputText("##Layer", newLayer, TAG_SIZE, ImGuiInputTextFlags_EnterReturnsTrue);
    add |= ImGui::Button("Add Layer");
    if (add) {
        const std::string name = newLayer;
        newLayer[0] = '\0';
        EditorHistory().BeginPartEdit(LAYERS_PART);
        // An empty name stops at the first test and never reaches AddLayer; both refusals end in
        // the same log line.
        if (name.empty() || !layers.AddLayer(name)) EditorLog("the layer \"" + name + "\" could not be added");
        EditorHistory().EndPartEdit(LAYERS_PART);
    }
    if (ImGui::Button("Remove Layer")) ImGui::OpenPopup("Layers");
    if (ImGui::BeginPopup("Layers")) {
        // The count is read again on each pass, so removing a layer inside the loop cannot carry
        // the index past the new end.
        for (std::uint32_t index = 0; index < layers.GetLayerCount(); ++index) {
            // The index serves as the ID, so menu items stay distinct even if two layers share a
            // name.
            ImGui::PushID(static_cast<int>(index));
            if (ImGui::MenuItem(layers.GetLayerName(index).c_str())) {
                EditorHistory().BeginPartEdit(LAYERS_PART);
                layers.RemoveLayer(index);
                EditorHistory().EndPartEdit(LAYERS_PART);
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    if (ImGui::Button("Close")) layerPanelOpen = false;
}

void ImGuiInspector::LevelPanel() {
    EcsWorld& world = World();
    // Drawn before the level edit opens, so switching the editor camera stays outside that undo
    // step.
    if (auto camera = world.GetSystem<CameraSystem>()) ImGui::Checkbox("Toggle Editor Camera?", &camera->editorCameraEnabled);
    // As with an entity's section: one step from the frame a widget is activated until it is
    // let go, or the frame of a one-click change.
    EditHistory& history = EditorHistory();
    const bool activeBefore = ImGui::IsAnyItemActive();
    if (!levelHolding) history.BeginPartEdit(LEVEL_PART);
    CameraFields();
    if (auto physics = world.GetSystem<PhysicsSystem>()) {
        ImGui::Checkbox("Gravity?", &physics->gravityEnabled);
        ImGui::DragFloat("Set Gravity", &physics->gravity.y, Ranges::GRAVITY.speed, Ranges::GRAVITY.min,
                         Ranges::GRAVITY.max, "%.3f", ImGuiSliderFlags_AlwaysClamp);
    }
    // Taken before the TileSet and Layer buttons are drawn, so pressing those does not hold the
    // level edit open.
    const bool activeAfter = ImGui::IsAnyItemActive();
    // The same rule as in EntitySection: a hold starts only with a widget activated between the
    // two readings, and lasts until nothing is active.
    levelHolding = levelHolding ? activeAfter : activeAfter && !activeBefore;
    if (!levelHolding) history.EndPartEdit(LEVEL_PART);
    EditorWindowManager& manager = EditorWindowManager::Instance();
    // Opens the tile-set painter over the current view; while it is open the button is gone.
    if (manager.tileSetOpenCount == 0 && ImGui::Button("TileSet")) {
        ImGuiTileSet::Instance().Init();
        manager.tileSetOpen = true;
        // Init has run by now, and the non-zero count hides the button from the next frame on.
        manager.tileSetOpenCount = 1;
    }
    ImGui::SameLine();
    if (ImGui::Button("Layer")) layerPanelOpen = true;
    if (layerPanelOpen) LayerPanel();
}

void ImGuiInspector::Update() {
    EditorWindowManager::Instance().PlaceOnFirstUse("Inspector");
    if (!ImGui::Begin("Inspector")) {
        // Begin returns false for a collapsed or fully clipped window, yet End is still required.
        // No widgets are drawn then, so nothing would notice a release; open edits are closed here
        // instead.
        ImGui::End();
        if (editing != NO_ENTITY) EditorHistory().EndEdit(editing);
        editing = NO_ENTITY;
        if (levelHolding) EditorHistory().EndPartEdit(LEVEL_PART);
        levelHolding = false;
        return;
    }
    ImGui::TextUnformatted("Name");
    EcsWorld& world = World();
    bool anySelected = false;
    // Cleared each frame and set again by the section that holds the edit; still false after the
    // loop, it means that section was not drawn.
    editingDrawn = false;
    // Walks a copy, because a section can clone or delete entities while the loop runs.
    for (Entity entity : std::vector<Entity>(world.GetActiveEntities())) {
        // The living test comes first so that the hierarchy info is not asked of an entity that
        // has gone since the copy was made.
        if (!world.IsAlive(entity) || !world.GetHierarchyInfo(entity).selected) continue;
        anySelected = true;
        EntitySection(entity);
    }
    // The section of an open edit is gone (deselected or destroyed): the edit ends here.
    if (editing != NO_ENTITY && !editingDrawn) {
        EditorHistory().EndEdit(editing);
        editing = NO_ENTITY;
    }
    // The hint is for an empty inspector; over an entity's fields it would cover them.
    if (!anySelected && ImGui::IsWindowHovered())
        ImGui::SetTooltip("Will not show anything until Game Object is double clicked");
    // Drawn whether or not anything is selected, and after an orphaned entity edit has been
    // closed.
    LevelPanel();
    ImGui::End();
}

}  // namespace Vantor
