#pragma once
// Owns the Dear ImGui context and the editor's windows, and runs one editor frame: the
// back-ends' new frame, the menu bar, every window in list order, and the draw.
//
// The Debian build of Dear ImGui has no docking, so there is no dock space: the menus
// draw into the main menu bar and each tool window is placed on its first use (hierarchy
// left, inspector right, the viewport with the game's picture between them, project, file,
// console, profiler and settings below); imgui.ini keeps what the user moves afterwards.
// While the editor runs, the game is seen only in the viewport: the window is cleared to
// clearColor under the editor's windows.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/IEditable.h"
#include "engine/core/InputDevice.h"
#include "engine/core/Types.h"

struct SDL_Window;
union SDL_Event;

namespace Vantor {

class EditorWindowManager {
public:
    static EditorWindowManager& Instance();

    void AddWindow(const std::string& windowName, std::shared_ptr<IEditable> window);
    IEditable* Find(const std::string& windowName) const;

    // Creates the context and the SDL2 and OpenGL 3 back-ends for the game window, then
    // calls Init on every window. False (and nothing is drawn later) without a window.
    bool Init(SDL_Window* window, void* glContext);
    // One editor frame; does nothing before Init.
    void Frame(float frameSeconds);
    void Shutdown();

    // Hands a window-system event to the SDL2 back-end (while the context exists).
    void ProcessEvent(const SDL_Event& event);
    // When set, the mouse and keys Dear ImGui sees come from this device each frame (an
    // input script) instead of the window system.
    void SetScriptedInput(const InputDevice* device) { scriptedInput = device; }

    // Places the named window on its first use (the layout described above).
    void PlaceOnFirstUse(const char* windowName) const;
    // Whether the mouse was over an editor window in the last editor frame: a click there is
    // meant for the editor, not for the world under it. The viewport's game picture is the
    // world, not the editor.
    bool MouseOverEditor() const;
    // Whether a text box had the keyboard in the last editor frame.
    bool TypingText() const;
    // Whether the main menu bar is open this frame (the menu windows draw into it).
    bool MenuBarOpen() const { return menuBarOpen; }

    // Set by the viewport each frame: the mouse is over the game's picture.
    bool gamePictureHovered = false;
    // Set by the viewport each frame: the viewport window (or a child of it) has the focus.
    bool viewportFocused = false;
    // The colour the window is cleared to under the editor.
    float clearColor[4] = {0.45f, 0.55f, 0.6f, 1.f};
    // A pick request (from EntPickedEvent); the hierarchy turns it into a selection.
    Entity selectedEntity = NO_ENTITY;
    // The tile-set painter's window and its open count (the painter lowers it on close).
    bool tileSetOpen = false;
    std::int32_t tileSetOpenCount = 0;

private:
    EditorWindowManager() = default;
    void FeedScriptedInput();
    static bool IsDeviceEvent(const SDL_Event& event);

    std::vector<std::shared_ptr<IEditable>> windows;
    std::unordered_map<std::string, std::shared_ptr<IEditable>> windowsByName;
    const InputDevice* scriptedInput = nullptr;
    std::vector<bool> scriptedKeysWereDown;
    bool ready = false;
    bool menuBarOpen = false;
};

}  // namespace Vantor
