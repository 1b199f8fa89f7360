/*
 * Draws the main menu bar's menus and carries out what is chosen in them. Each Update runs inside
 * EditorWindowManager::Frame while the menu bar is open and acts in the same frame as the click.
 * Scene commands go through SceneManager and LevelSaving, and changes to entities are reported to
 * the edit history so that they can be undone. Code that replaces the scene also has to end play
 * mode and deal with history steps that name the old entities.
 */
#include "EditorMenus.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/LevelSaving.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/serialization/SaveComponent.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

void LeavePlay() {
    SystemManager& systems = World().Systems();
    systems.Mode().Stop();
}

// A submenu with one item per level name; returns the chosen one or nothing.
bool LevelSubmenu(const char* label, bool enabled, std::string& chosen) {
    // Dear ImGui wants EndMenu only after a BeginMenu that returned true, so a closed submenu
    // leaves here at once.
    if (!ImGui::BeginMenu(label, enabled)) return false;
    bool picked = false;
    // The name is copied out and the caller acts on it after the loop, so loading or saving cannot
    // disturb the list while it is being walked.
    for (const std::string& level : SceneManager::Instance().levels)
        if (ImGui::MenuItem(level.c_str())) chosen = level, picked = true;
    ImGui::EndMenu();
    return picked;
}

}  // namespace

namespace {
// The next level number whose name is neither listed nor on disk: a new scene never
// overwrites an existing level.
std::string NextFreeLevelName(SceneManager& scenes) {
    for (;;) {
        // Raised before the test, and kept in the scene manager: with a count of 3 the first name
        // tried is "Level 4.json", and if that is taken, "Level 5.json". The next call goes on
        // from there.
        ++scenes.levelCount;
        const std::string name = "Level " + std::to_string(scenes.levelCount) + ".json";
        // Taking the error code keeps a failing disk check from throwing out of the menu.
        std::error_code error;
        const bool listed = std::find(scenes.levels.begin(), scenes.levels.end(), name) != scenes.levels.end();
        if (!listed && !std::filesystem::exists(LEVELS_FOLDER + name, error)) return name;
    }
}
}  // namespace

void NewScene() {
    SceneManager& scenes = SceneManager::Instance();
    const std::string name = NextFreeLevelName(scenes);
    LeavePlay();
    // The old level's steps name entities of a scene that is gone.
    EditorHistory().Clear();
    scenes.StartEmptyLevel(name);
    scenes.CreateGameObject();
    // Comes after the default object is made, so that the kept document belongs to the new scene
    // with its object and no longer to the level before it.
    LevelSaving::Instance().KeepDocument();
    // A failed save leaves the new scene open but unlisted, so the level list does not name a file
    // that was not written.
    if (LevelSaving::Instance().Save(name)) {
        if (std::find(scenes.levels.begin(), scenes.levels.end(), name) == scenes.levels.end())
            scenes.levels.push_back(name);
        if (!scenes.objectFactory.SaveLevelList()) EditorLog("could not add \"" + name + "\" to the level list");
    }
}

void DeleteSelected() {
    EcsWorld& world = World();
    // The selection is gathered first, so the walk over the active entities is finished before any
    // deletion changes them.
    std::vector<Entity> selected;
    for (Entity entity : world.GetActiveEntities())
        if (world.GetHierarchyInfo(entity).selected) selected.push_back(entity);
    // Recorded while the entities still exist; after the deletion there would be nothing left to
    // record for undo.
    EditorHistory().RecordDeleting(selected);
    // Through the deletion list, run at once: it unlinks parents and children and releases
    // scripts, and the children follow one frame later as with every deletion.
    for (Entity entity : selected) world.QueueEntityDeletion(entity);
    world.ProcessEntityDeletions();
}

void ImGuiEditorFile::Update() {
    // The order of the tests matters: BeginMenu may only be called while the menu bar is open, and
    // EndMenu is owed only once it has returned true.
    if (!EditorWindowManager::Instance().MenuBarOpen() || !ImGui::BeginMenu("File")) return;
    SceneManager& scenes = SceneManager::Instance();
    const bool stopped = !World().Systems().Mode().Running();
    if (ImGui::MenuItem("New Scene")) NewScene();
    std::string chosen;
    if (LevelSubmenu("Open Scene", true, chosen)) {
        // Play mode is left only after the load succeeds, so a level that cannot be opened does
        // not interrupt a running game.
        if (scenes.LoadLevel(chosen))
            LeavePlay();
        else
            EditorLog("could not open \"" + chosen + "\": " + scenes.loadProblem + "; the scene is unchanged");
    }
    if (ImGui::MenuItem("Save Scene", nullptr, false, stopped)) LevelSaving::Instance().Save(scenes.currentLevel);
    if (LevelSubmenu("Save Scene As", stopped, chosen)) {
        scenes.objectFactory.maxEntityCount = 0;
        // Makes the chosen level the current one, so later uses of "Save Scene" and Ctrl+S write
        // there too.
        scenes.currentLevel = chosen;
        LevelSaving::Instance().Save(chosen);
    }
    ImGui::MenuItem("New Project", nullptr, false, false);
    ImGui::MenuItem("Save Project", nullptr, false, false);
    // Only lowers the flag; the menu is still closed properly and the frame runs on.
    if (ImGui::MenuItem("Exit")) appState.running = false;
    ImGui::EndMenu();
}

void ImGuiEditorEdit::Update() {
    if (!EditorWindowManager::Instance().MenuBarOpen()) return;
    if (ImGui::BeginMenu("Edit")) {
        // Undo and redo work from here too; the other items show their shortcuts.
        EditHistory& history = EditorHistory();
        // Dear ImGui merely displays the shortcut text. The keys themselves arrive at
        // EditorSystem::OnShortcut, and the item is greyed out while there is no step to undo.
        if (ImGui::MenuItem("Undo", "CTRL+Z", false, history.UndoCount() != 0)) history.Undo();
        if (ImGui::MenuItem("Redo", "CTRL+Y", false, history.RedoCount() != 0)) history.Redo();
        ImGui::Separator();
        ImGui::MenuItem("Cut", "CTRL+X", false, false);
        ImGui::MenuItem("Copy", "CTRL+C", false, false);
        ImGui::MenuItem("Paste", "CTRL+V", false, false);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Assets")) {
        if (ImGui::BeginMenu("Create")) {
            ImGui::MenuItem("Folder");
            ImGui::MenuItem("PreFab");
            ImGui::EndMenu();
        }
        ImGui::MenuItem("Open", "CTRL + O", false, false);
        if (ImGui::MenuItem("Delete")) DeleteSelected();
        ImGui::EndMenu();
    }
}

void ImGuiGameObject::Update() {
    if (!EditorWindowManager::Instance().MenuBarOpen() || !ImGui::BeginMenu("GameObject")) return;
    SceneManager& scenes = SceneManager::Instance();
    ImGui::MenuItem("Create Empty", nullptr, false, false);
    ImGui::MenuItem("Create Empty Child", nullptr, false, false);
    if (ImGui::BeginMenu("Load Prefab")) {
        for (const auto& entry : scenes.objectFactory.archetypes) {
            if (!ImGui::MenuItem(entry.first.c_str())) continue;
            const Entity made = scenes.objectFactory.InstantiateArchetype(entry.first, true, true);
            if (made == NO_ENTITY)
                EditorLog("the prefab \"" + entry.first + "\" could not be made");
            else
                EditorHistory().RecordCreated({made});
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("2D Object")) {
        if (ImGui::MenuItem("Sprite")) {
            EcsWorld& world = World();
            // Without this, "Delete" would still take the entities that were selected before along
            // with any selected later.
            for (Entity entity : world.GetActiveEntities()) world.GetHierarchyInfo(entity).selected = false;
            // Has to be read before the creation, because the history is given the count as it
            // stood before this step.
            const std::int32_t countBefore = scenes.objectCount;
            const Entity made = scenes.CreateGameObject();
            if (made != NO_ENTITY) EditorHistory().RecordCreated({made}, countBefore);
        }
        ImGui::Separator();
        ImGui::MenuItem("Sprite Mask", nullptr, false, false);
        ImGui::MenuItem("Tilemap", nullptr, false, false);
        ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

}  // namespace Vantor
