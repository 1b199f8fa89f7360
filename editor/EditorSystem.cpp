/*
 * Ties the editor to the engine's system loop and events. Init fills the window manager and starts
 * it, Update draws one editor frame, and Receive handles keys, picks and object events. Ctrl
 * shortcuts pass from Receive to OnShortcut, which sends copy and paste back to this system as
 * events, so both take the same path as events sent from elsewhere. RouteInput works from the
 * editor and play flags and the window manager's hover and focus state, and has to run again after
 * any of them changes.
 */
#include "EditorSystem.h"

#include <vector>

#include "editor/AssetWatch.h"
#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorMenus.h"
#include "editor/EditorWindowManager.h"
#include "editor/Gizmo.h"
#include "editor/HierarchyWindow.h"
#include "editor/InspectorWindow.h"
#include "editor/LevelSaving.h"
#include "editor/PrefabWatch.h"
#include "editor/TileSetWindow.h"
#include "editor/ToolWindows.h"
#include "editor/ViewportWindow.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsSystem.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

// Held only between SetHostWindow and Init, which passes them on. While the window is null the
// manager's Init does nothing and no frame is drawn.
SDL_Window* hostWindow = nullptr;
void* hostContext = nullptr;

// While the editor is on, the game is drawn into the off-screen picture the viewport shows.
void ShowGameInViewport(bool shown) {
    if (auto graphics = World().GetSystem<GraphicsSystem>()) graphics->offscreenWanted = shown;
}

// Mouse and keys are the game's only while it runs and the editor gives them away: the mouse
// while the game's picture is hovered, the keys while the viewport has the focus and no text
// box takes them. Without the editor the game has both.
void RouteInput() {
    const auto input = World().GetSystem<InputManager>();
    if (!input) return;
    const SystemManager& systems = World().Systems();
    const EditorWindowManager& manager = EditorWindowManager::Instance();
    const bool editing = systems.editorEnabled;
    // With the editor off this is true. With it on, a stopped game gets false even under the
    // pointer, and a running one gets true only while its picture is hovered.
    input->gameHasMouse = !editing || (systems.Mode().Running() && manager.gamePictureHovered);
    input->gameHasKeys = !editing || (systems.Mode().Running() && manager.viewportFocused && !manager.TypingText());
}

std::vector<Entity> SelectedEntities() {
    EcsWorld& world = World();
    std::vector<Entity> selected;
    for (Entity entity : world.GetActiveEntities())
        if (world.GetHierarchyInfo(entity).selected) selected.push_back(entity);
    return selected;
}

}  // namespace

void EditorSystem::SetHostWindow(SDL_Window* window, void* glContext) {
    hostWindow = window;
    hostContext = glContext;
}

void EditorSystem::ProcessWindowEvent(const SDL_Event& event) { EditorWindowManager::Instance().ProcessEvent(event); }

void EditorSystem::SetScriptedInput(const InputDevice* device) { EditorWindowManager::Instance().SetScriptedInput(device); }

void EditorSystem::LevelLoaded() {
    LevelSaving::Instance().KeepDocument();
    KeepPlayerStart();
}

void EditorSystem::Init() {
    ListenToEvents();
    // The signature is empty because the editor asks for no component; it goes through the world's
    // active entities itself.
    World().SetSystemSignature<EditorSystem>(MakeSignature<>());
    EditorWindowManager& manager = EditorWindowManager::Instance();
    // The window manager is a single instance that keeps its windows through Shutdown, so a second
    // Init must not add them again. "File" stands for the whole set.
    if (!manager.Find("File")) {
        // Order matters here: Frame updates the windows in the order they were added and ends the
        // main menu bar at the first one that is not a menu. A menu added after that would find
        // the bar closed and draw nothing.
        manager.AddWindow("File", std::make_shared<ImGuiEditorFile>());
        manager.AddWindow("Edit", std::make_shared<ImGuiEditorEdit>());
        manager.AddWindow("Game Object", std::make_shared<ImGuiGameObject>());
        manager.AddWindow("Hierarchy", std::make_shared<ImGuiEditorHierarchy>());
        manager.AddWindow("Inspector", std::make_shared<ImGuiInspector>());
        manager.AddWindow("Project", std::make_shared<ImGuiProject>());
        manager.AddWindow("Viewport", std::make_shared<ImGuiEditorViewport>());
        // Points at the settings singleton without owning it: the shared_ptr is built on an empty
        // owner, so dropping the last copy does not delete a static object.
        manager.AddWindow("Settings", std::shared_ptr<ImGuiEditorSettings>(std::shared_ptr<void>(),
                                                                          &ImGuiEditorSettings::Instance()));
        manager.AddWindow("Console", std::make_shared<ImGuiConsole>());
        manager.AddWindow("Profiler", std::make_shared<ImGuiProfiler>());
    }
    AddLevelParts();
    ImGuiTileSet::AddUndoPart();
    // Must follow the AddWindow calls, because the manager's Init also runs Init on the windows it
    // holds by then.
    manager.Init(hostWindow, hostContext);
    ShowGameInViewport(World().Systems().editorEnabled);
    manager.gamePictureHovered = manager.viewportFocused = false;
    RouteInput();
}

void EditorSystem::Update() {
    LevelSaving::Instance().Track();
    const std::uint64_t loads = SceneManager::Instance().loadCount;
    // Checked before the frame is drawn, so that the "Edit" menu cannot undo a step whose entities
    // belonged to the level before. A level opened from the "File" menu during Frame is noticed at
    // the next Update.
    if (loads != historyLoads) {
        EditorHistory().Clear();
        historyLoads = loads;
    }
    PrefabWatch::Instance().Update(frameDelta);
    AssetWatch::Instance().Update(frameDelta);
    EditorWindowManager::Instance().Frame(frameDelta);
    // Runs after the frame, so the game's share of mouse and keys follows the hover and focus
    // state of the windows just drawn.
    RouteInput();
}

void EditorSystem::Shutdown() {
    EditorHistory().Clear();
    EditorWindowManager::Instance().Shutdown();
}

void EditorSystem::OnShortcut(int key) {
    switch (key) {
    case KEY_S:
        // Unlike the menu's "Save Scene", this is not held back while the game runs; the document
        // kept by LevelLoaded is there for that case.
        LevelSaving::Instance().Save(SceneManager::Instance().currentLevel);
        break;
    case LetterKey('C'):
        // Sent to this system itself: Receive does the copying, and nothing is sent when nothing
        // is selected.
        if (!SelectedEntities().empty()) SendEvent(EditorCopyObjectEvent(), {EDITOR_SYSTEM});
        break;
    case LetterKey('H'):
        if (!SelectedEntities().empty()) SendEvent(EditorPasteObjectEvent(), {EDITOR_SYSTEM});
        break;
    // While a text box has the keys, Ctrl+Z and Ctrl+Y are its own text undo and redo.
    case LetterKey('Z'):
        if (!EditorWindowManager::Instance().TypingText()) EditorHistory().Undo();
        break;
    case LetterKey('Y'):
        if (!EditorWindowManager::Instance().TypingText()) EditorHistory().Redo();
        break;
    default:
        break;
    }
}

void EditorSystem::Receive(Event& event) {
    SystemManager& systems = World().Systems();
    switch (event.GetEventType()) {
    case EV_KEY_TRIGGERED: {
        const auto* key = dynamic_cast<KeyTriggeredEvent*>(&event);
        // Keys pressed while the application's window lacks the focus are ignored, F5 included.
        if (!key || !appState.windowFocused) return;
        // Tested before the editorEnabled check below, or F5 could not bring the editor back once
        // it is off. A combined event is turned away, so F5 with a modifier does not toggle.
        if (key->GetKeyCode() == KEY_F5 && !dynamic_cast<KeyTriggeredCombinedEvent*>(&event)) {
            systems.editorEnabled = !systems.editorEnabled;
            ShowGameInViewport(systems.editorEnabled);
            // Hover and focus from the last drawn frame no longer hold. Switching on, the game
            // gets neither mouse nor keys until a new frame reports them; switching off,
            // RouteInput gives it both at once, without waiting for an Update.
            EditorWindowManager::Instance().gamePictureHovered = EditorWindowManager::Instance().viewportFocused = false;
            RouteInput();
            return;
        }
        const auto* combined = dynamic_cast<KeyTriggeredCombinedEvent*>(&event);
        // The modifier has to equal Ctrl, and the shortcuts rest while the editor is off, which
        // leaves those keys to the game.
        if (systems.editorEnabled && combined && combined->modifier == MODIFIER_CTRL) OnShortcut(key->GetKeyCode());
        return;
    }
    case EV_ENTITY_PICKED: {
        EditorWindowManager& manager = EditorWindowManager::Instance();
        const auto* picked = dynamic_cast<EntPickedEvent*>(&event);
        // A click on a gizmo handle takes hold of the handle; it picks nothing under it.
        if (picked && !manager.MouseOverEditor() && !EditorGizmo().WantsMouse()) manager.selectedEntity = picked->entity;
        return;
    }
    case EV_EDITOR_CREATE_OBJECT: {
        SceneManager& scenes = SceneManager::Instance();
        // Taken before CreateGameObject, as for the menu's "Sprite", so that the recorded step
        // carries the earlier count. If no entity is made, nothing is recorded.
        const std::int32_t countBefore = scenes.objectCount;
        const Entity created = scenes.CreateGameObject();
        if (created != NO_ENTITY) EditorHistory().RecordCreated({created}, countBefore);
        return;
    }
    case EV_EDITOR_COPY_OBJECT: {
        // The last selected entity of the active list is the one paste clones.
        const std::vector<Entity> selected = SelectedEntities();
        if (!selected.empty()) EditorHistory().Copy(selected.back());
        return;
    }
    case EV_EDITOR_PASTE_OBJECT:
        EditorHistory().Paste(SelectedEntities());
        return;
    default:
        return;
    }
}

}  // namespace Vantor
