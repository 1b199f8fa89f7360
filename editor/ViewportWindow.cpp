#include "ViewportWindow.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>
#include <glm/common.hpp>
#include <imgui.h>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/FileDrops.h"
#include "editor/LevelSaving.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ViewArea.h"
#include "engine/serialization/ObjectFactory.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

constexpr const char* FILE_ERROR_POPUP = "File Error";
constexpr const char* JSON_EXTENSION = "json";

constexpr float STEP_COUNT_WIDTH = 75.f;
constexpr float PLAY_WITHOUT_SAVING_WIDTH = 75.f;
constexpr std::int32_t MIN_STEP_COUNT = 1;
constexpr std::int32_t MAX_STEP_COUNT = 60;

// The Pause and Stop buttons show red while the game is not running, and Pause grey while
// it is paused.
const ImVec4 STOPPED_BUTTON{0.8f, 0.f, 0.f, 0.4f};
const ImVec4 STOPPED_HOVERED{0.8f, 0.f, 0.f, 1.f};
const ImVec4 STOPPED_ACTIVE{0.9f, 0.f, 0.f, 1.f};
const ImVec4 PAUSED_BUTTON{0.3f, 0.3f, 0.3f, 0.3f};
const ImVec4 PAUSED_HOVERED{0.8f, 0.8f, 0.8f, 0.8f};
constexpr int BUTTON_COLOURS = 3;

// The picture is stored bottom-up: its first row is the bottom of the game's view.
const ImVec2 PICTURE_UV_TOP_LEFT{0.f, 1.f};
const ImVec2 PICTURE_UV_BOTTOM_RIGHT{1.f, 0.f};

SystemManager& Systems() { return World().Systems(); }

bool Running() { return Systems().Mode().Running(); }

bool Editing() { return !Systems().Mode().Running() || Systems().Mode().Paused(); }

// The camera as play starts: the level's own zoom, at the player's start.
void PlaceCameraForPlay() {
    CameraState& camera = CameraState::Instance();
    camera.zoom = camera.levelZoom;
    camera.position = PlayerStatus::Instance().startPosition;
}

// The player's state when play last started.
PlayerStatus playerStart;

// What a play changes in the player's own state; the rest is the level's (rebuilt by the
// load) or outlives plays (the level index, cheats). The soul records go back before the
// load (PressStop).
void RestorePlayerState(PlayerStatus& player, const PlayerStatus& start) {
    player.facingLeft = start.facingLeft;
    player.movementEnabled = start.movementEnabled;
    player.freezeTimer = start.freezeTimer;
    player.teleportAnimPlaying = start.teleportAnimPlaying;
    player.teleportDelay = start.teleportDelay;
    player.teleportCharges = start.teleportCharges;
    player.teleportCounter = start.teleportCounter;
    player.isJumping = start.isJumping;
    player.jumpCooldown = start.jumpCooldown;
    player.isDead = start.isDead;
    player.abilitiesUnlocked = start.abilitiesUnlocked;
    player.checkpoints = start.checkpoints;
    player.endingStarted = start.endingStarted;
    player.onceTriggerUsed = start.onceTriggerUsed;
}

void ReturnToEditing() {
    Systems().Mode().Stop();
    appState.timeScale = 1.f;
}

// Pushes the three button colours; returns how many were pushed.
int PushButtonColours(const ImVec4& button, const ImVec4& hovered, const ImVec4& active) {
    ImGui::PushStyleColor(ImGuiCol_Button, button);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hovered);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, active);
    return BUTTON_COLOURS;
}

int PushPlayStateColours(bool pauseButton) {
    if (!Running()) return PushButtonColours(STOPPED_BUTTON, STOPPED_HOVERED, STOPPED_ACTIVE);
    if (pauseButton && Systems().Mode().Paused()) return PushButtonColours(PAUSED_BUTTON, PAUSED_HOVERED, PAUSED_HOVERED);
    return 0;
}

void Tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

std::string Stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Inside(glm::vec2 point, const AABB& box) {
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}

}  // namespace

bool PressPlay() {
    if (Running()) {
        PressStop();
        return true;
    }
    SceneManager& scenes = SceneManager::Instance();
    if (!LevelSaving::Instance().Save(scenes.currentLevel)) {
        EditorLog("not playing: Stop would load the file, which does not hold the edits (Play Without Saving plays "
                  "them)");
        return false;
    }
    appState.timeScale = 1.f;
    LevelSaving::Instance().KeepDocument();
    KeepPlayerStart();
    PlaceCameraForPlay();
    Systems().Mode().Run();
    return true;
}

void PressPlayWithoutSaving() {
    if (Running()) return;
    LevelSaving::Instance().KeepDocument();
    KeepPlayerStart();
    PlaceCameraForPlay();
    Systems().Mode().Run();
}

void KeepPlayerStart() { playerStart = PlayerStatus::Instance(); }

void PressPause() {
    if (Running()) Systems().Mode().TogglePause();
}

void PressStop() {
    if (!Running()) return;
    const PlayerStatus start = playerStart;
    // The load takes the souls its records call collected out of the level: those collected
    // while playing must stay in the document.
    PlayerStatus::Instance().soulsByLevel = start.soulsByLevel;
    SceneManager::Instance().ReloadLevel();
    RestorePlayerState(PlayerStatus::Instance(), start);
}

void PressStep() { Systems().Mode().RequestSteps(); }

// Levels are told by their folder rather than by their name, so that any level file opens
// (not only those named "Level N.json") and json files beside them that are no levels (the
// level list, the configuration) are never loaded as one.
DropAction ClassifyDrop(const FileRecord& file) {
    if (file.extension != JSON_EXTENSION) return DropAction::Refuse;
    if (file.path == LEVELS_FOLDER + file.name) return DropAction::LoadLevel;
    const auto& archetypes = SceneManager::Instance().objectFactory.archetypes;
    return archetypes.count(Stem(file.name)) ? DropAction::InstantiatePrefab : DropAction::Refuse;
}

bool ApplyDrop(const FileRecord& file) {
    SceneManager& scenes = SceneManager::Instance();
    switch (ClassifyDrop(file)) {
    case DropAction::LoadLevel: {
        // A file that does not load (truncated, empty, malformed) leaves the scene and the
        // play as they were.
        if (scenes.LoadLevel(file.name))
            ReturnToEditing();
        else
            EditorLog("could not open \"" + file.name + "\": " + scenes.loadProblem + "; the scene is unchanged");
        return true;
    }
    case DropAction::InstantiatePrefab: {
        const Entity made = scenes.objectFactory.InstantiateArchetype(Stem(file.name), true, true);
        if (made == NO_ENTITY)
            EditorLog("the prefab \"" + Stem(file.name) + "\" could not be made");
        else
            EditorHistory().RecordCreated({made});
        return true;
    }
    case DropAction::Refuse:
        EditorLog("\"" + file.name + "\" is neither a level nor a prefab");
        return false;
    }
    return false;
}

glm::vec2 MapToGameWindow(glm::vec2 mouse, glm::vec2 imageMin, glm::vec2 imageSize, glm::vec2 windowSize) {
    if (imageSize.x <= 0.f || imageSize.y <= 0.f) return {0.f, 0.f};
    return windowSize * (mouse - imageMin) / imageSize;
}

glm::ivec2 PicturePixels(glm::vec2 imageSize, glm::vec2 framebufferScale, glm::vec2 windowPixels) {
    const glm::vec2 pixels = glm::round(imageSize * framebufferScale);
    const auto side = [](float value, float largest) {
        if (!(value >= 1.f) || !(largest >= 1.f)) return 1;  // NaN included
        return static_cast<int>(std::min(value, largest));
    };
    return {side(pixels.x, windowPixels.x), side(pixels.y, windowPixels.y)};
}

std::vector<Entity> GizmoTargets(const AABB& view) {
    EcsWorld& world = World();
    std::vector<Entity> targets;
    for (Entity entity : world.GetActiveEntities()) {
        if (!world.GetHierarchyInfo(entity).selected || !world.HasComponent<TransformComponent>(entity)) continue;
        if (Inside(world.GetComponent<TransformComponent>(entity).position, view)) targets.push_back(entity);
    }
    return targets;
}

void ImGuiEditorViewport::Update() {
    EditorWindowManager& manager = EditorWindowManager::Instance();
    manager.PlaceOnFirstUse("Viewport");
    manager.gamePictureHovered = false;
    manager.viewportFocused = false;
    if (ImGui::Begin("Viewport")) {
        manager.viewportFocused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
        // The picture is where objects are clicked and dragged, so it never moves the window.
        ImGui::BeginChild("Viewport child", ImVec2(0.f, 0.f), false, ImGuiWindowFlags_NoMove);
        PlayControls();
        GizmoOperationControls();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 room = ImGui::GetContentRegionAvail();
        imageMin = {at.x, at.y};
        imageSize = {std::max(room.x, 0.f), std::max(room.y, 0.f)};
        GamePicture();
        DropTarget();
        DrawGizmos();
        ErrorPopup(FILE_ERROR_POPUP, "Error!, Please only put in level files or prefabs!");
        ImGui::EndChild();
    }
    ImGui::End();
}

void ImGuiEditorViewport::PlayControls() {
    if (ImGui::Button("Play")) PressPlay();
    Tooltip("If game is paused, will save level");

    ImGui::SameLine();
    int pushed = PushPlayStateColours(true);
    if (ImGui::Button("Pause")) PressPause();
    ImGui::PopStyleColor(pushed);
    Tooltip("Toggles Pause");

    ImGui::SameLine();
    pushed = PushPlayStateColours(false);
    if (ImGui::Button("Stop")) PressStop();
    ImGui::PopStyleColor(pushed);
    Tooltip("Stops game and loads last saved state");

    ImGui::SameLine();
    ImGui::SetNextItemWidth(STEP_COUNT_WIDTH);
    // Typed values are clamped too: a huge count would stall the editor for that many steps.
    int steps = Systems().Mode().StepCount();
    if (ImGui::SliderInt("Step Count", &steps, MIN_STEP_COUNT, MAX_STEP_COUNT, "%d", ImGuiSliderFlags_AlwaysClamp))
        Systems().Mode().SetStepCount(steps);
    ImGui::SameLine();
    if (ImGui::Button("Step")) PressStep();

    ImGui::SameLine();
    if (ImGui::Button("Play Without Saving", ImVec2(PLAY_WITHOUT_SAVING_WIDTH, 0.f))) PressPlayWithoutSaving();
    Tooltip("Instantly plays the scene without saving");
}

// Q, W and E choose the operation while editing or paused, with the game window focused
// and no text box taking the keys (a name typed with a q must not switch the gizmo).
void ImGuiEditorViewport::GizmoOperationControls() {
    if (Editing() && appState.windowFocused && !ImGui::GetIO().WantTextInput) {
        if (ImGui::IsKeyPressed(SDL_SCANCODE_Q, false)) gizmoOperation = GIZMO_TRANSLATE;
        if (ImGui::IsKeyPressed(SDL_SCANCODE_W, false)) gizmoOperation = GIZMO_ROTATE;
        if (ImGui::IsKeyPressed(SDL_SCANCODE_E, false)) gizmoOperation = GIZMO_SCALE;
    }
    ImGui::RadioButton("Translate", &gizmoOperation, GIZMO_TRANSLATE);
    ImGui::SameLine();
    ImGui::RadioButton("Rotate", &gizmoOperation, GIZMO_ROTATE);
    ImGui::SameLine();
    ImGui::RadioButton("Scale", &gizmoOperation, GIZMO_SCALE);
}

// Drawn after the picture, into the same window, so the handles lie over the game and under
// any window or popup in front of the viewport. A drag starts only on the picture itself.
void ImGuiEditorViewport::DrawGizmos() {
    const std::vector<Entity> targets = Editing() ? GizmoTargets(ViewArea::Instance().bounds) : std::vector<Entity>{};
    ManipulateEditorGizmos(targets, ScreenRect{imageMin, imageSize}, static_cast<GizmoOperation>(gizmoOperation),
                           EditorWindowManager::Instance().gamePictureHovered, ImGui::GetWindowDrawList());
}

// The picture, and the mouse over it in the game window's pixels: the cursor system turns
// viewportCursor into the world point that picking and the crosshair use. The picture shows
// the world area the window would, at the picture's own size, so the mapping does not
// depend on how many pixels it was drawn with.
void ImGuiEditorViewport::GamePicture() {
    const auto graphics = World().GetSystem<GraphicsSystem>();
    const std::uint32_t texture = graphics ? graphics->GetFrameTexture() : 0;
    if (graphics) {
        const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
        graphics->offscreenSize = PicturePixels(imageSize, {scale.x, scale.y}, appState.windowSize);
    }
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), ImVec2(imageSize.x, imageSize.y),
                 PICTURE_UV_TOP_LEFT, PICTURE_UV_BOTTOM_RIGHT);
    EditorWindowManager::Instance().gamePictureHovered = ImGui::IsItemHovered();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    ViewArea::Instance().viewportCursor = MapToGameWindow({mouse.x, mouse.y}, imageMin, imageSize, appState.windowSize);
}

void ImGuiEditorViewport::DropTarget() {
    if (const FileRecord* file = DroppedFile(); file && !ApplyDrop(*file)) ImGui::OpenPopup(FILE_ERROR_POPUP);
}

}  // namespace Vantor
