#pragma once
// The "Viewport" window: the game's picture inside the editor, the play controls (Play,
// Pause, Stop, Step Count / Step, Play Without Saving), the gizmo operation (Q / W / E and
// the radio buttons), the mouse mapped into the game window's pixels so that picking and
// the crosshair work on the picture, and the drop target for level and prefab files.
//
// Play states: editing (not running) -> running (Play, Play Without Saving) <-> paused
// (Pause) -> editing (Stop, Play while running, opening or dropping a level). Step acts only
// while paused; gizmos and the gizmo keys only while editing or paused.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "editor/Gizmo.h"
#include "editor/IEditable.h"
#include "editor/InspectorRules.h"
#include "engine/core/AABB.h"
#include "engine/core/Types.h"

namespace Vantor {

// The play controls, acting on the system manager's run flags, the scene and the camera.
// Play: while running (paused or not) it stops; otherwise it saves the current level, keeps
// it as the document (LevelSaving) and runs from the level's zoom and start position. False when the save was refused: the game
// then stays in editing, as Stop could not bring the edits back.
bool PressPlay();
// Runs from the level's zoom and start position without saving (only while not running).
void PressPlayWithoutSaving();
// Toggles the pause, only while running.
void PressPause();
// Loads the current level again from its file and returns to editing with the player's state
// as play started (only while running).
void PressStop();
// Asks the frame loop for the run mode's step count of physics steps, only while running and
// paused.
void PressStep();
// Keeps the player's state as play starts (a load, Play); Stop gives it back.
void KeepPlayerStart();

// What a file dropped on the picture does: a json file of the levels folder is a level; any
// other json file named after a loaded prefab is that prefab; everything else is refused.
enum class DropAction { LoadLevel, InstantiatePrefab, Refuse };
DropAction ClassifyDrop(const FileRecord& file);
// Carries out the drop: loads the level (and returns to editing), makes the prefab, or
// returns false for a refused file (the caller shows "File Error"). A level file that is
// not a JSON object is not loaded: the console says why and the scene and play state stay.
bool ApplyDrop(const FileRecord& file);

// The game-window pixel under `mouse` when the game's picture of `windowSize` pixels is
// shown stretched over the rectangle at `imageMin` of `imageSize` (all in the same screen
// units). A point off the picture maps outside [0, windowSize]. An empty picture maps
// everything to the window's top-left corner.
glm::vec2 MapToGameWindow(glm::vec2 mouse, glm::vec2 imageMin, glm::vec2 imageSize, glm::vec2 windowSize);

// The pixel size the game's picture is drawn at so that it shows one texel a pixel on a
// rectangle of `imageSize` screen units, with `framebufferScale` pixels a unit: rounded to
// whole pixels, at least one a side and at most the window's `windowPixels` (a larger
// picture cannot be seen whole, and the window's own picture has that many).
glm::ivec2 PicturePixels(glm::vec2 imageSize, glm::vec2 framebufferScale, glm::vec2 windowPixels);

// The entities that get a gizmo: active, selected, with a transform whose position lies in
// `view` (edges included), in active-entity order.
std::vector<Entity> GizmoTargets(const AABB& view);

class ImGuiEditorViewport : public IEditable {
public:
    void Update() override;

    std::int32_t gizmoOperation = GIZMO_TRANSLATE;

private:
    void PlayControls();
    void GizmoOperationControls();
    // Draws and applies the gizmo of every entity GizmoTargets gives, while editing or
    // paused, over the picture just drawn. The picture's rectangle on screen (imageMin,
    // imageSize) is where the game's view (GraphicsSystem::CameraView) and projection
    // (appState.projection) land, its top edge at the view's top, so a handle drawn through
    // them sits on its object. Runs every frame so that a drag ends when play starts.
    void DrawGizmos();
    // Shows the game's picture and asks the renderer to draw the next one at the picture's
    // pixel size; while the size changes, one frame shows the previous size stretched.
    void GamePicture();
    void DropTarget();

    glm::vec2 imageMin{0.f, 0.f};
    glm::vec2 imageSize{0.f, 0.f};
};

}  // namespace Vantor
