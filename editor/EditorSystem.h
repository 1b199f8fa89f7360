#pragma once
// The in-game editor: registered last, it draws every editor window once per frame while
// the system manager's editorEnabled flag is set (F5 flips it), over the game's picture.
// It handles the editor's Ctrl shortcuts and the editor events: create, copy and paste
// are recorded in the editor's history (EditHistory, which also keeps the copy source and
// the pasted clones), Ctrl+Z and Ctrl+Y undo and redo.
//
// While it is on, the game is seen in the "Viewport" window, with a gizmo on each selected
// entity; the tile-set painter is drawn by the window manager while its tileSetOpen flag is set.
#include <cstdint>

#include "engine/core/System.h"

struct SDL_Window;
union SDL_Event;

namespace Vantor {

class InputDevice;

class EditorSystem : public ListeningSystem {
public:
    EditorSystem() : ListeningSystem(EDITOR_SYSTEM) {}

    // The game window the editor draws into; set by the application before Init. Without
    // it the editor keeps its windows but draws nothing.
    static void SetHostWindow(SDL_Window* window, void* glContext);
    // Every window-system event, while the editor exists (the game still handles it too).
    static void ProcessWindowEvent(const SDL_Event& event);
    // An input script drives the editor's mouse and keys as it drives the game.
    static void SetScriptedInput(const InputDevice* device);
    // Right after a level load, before anything runs on it: keeps the level's document (what
    // saves write while the game runs) and the player's state that Stop gives back.
    static void LevelLoaded();

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

private:
    void OnShortcut(int key);

    // The scene manager's load count when the history was last emptied: a loaded level
    // holds other entities than the steps name.
    std::uint64_t historyLoads = 0;
};

}  // namespace Vantor
