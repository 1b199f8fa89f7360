#pragma once
// The game's one window with its OpenGL 3.3 compatibility context (GLEW loaded), the event
// pump, full screen switching, the cursor and the buffer swap.
//
// The frame loop swaps once per frame after every system has run, so the graphics system
// (and the editor over it) draw into the back buffer and never swap themselves.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/WindowAction.h"

struct SDL_Window;
union SDL_Event;

namespace Vantor {

struct AppConfig;

class Window {
public:
    // Sees every window-system event before the game handles it (the editor's UI back-end).
    using EventHook = std::function<void(const SDL_Event&)>;

    // Where focus and F11 come from: the window system, or an input script (then only
    // close and size changes are taken from the window system).
    enum class InputSource { Devices, Script };

    // Creates the hidden window and its context. On failure shows the reason in a message
    // box (and on stderr) and returns null.
    static std::unique_ptr<Window> Create(const AppConfig& config);
    // The window that exists now, or null.
    static Window* Main();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    // Pumps every waiting event; window events become WindowActions and are applied.
    void PumpEvents(InputSource source);
    // Does the window's own part of an action (cursor grab, viewport, full screen), then
    // tells the action listener, which keeps the application's run state.
    void Apply(WindowAction action);
    using ActionListener = std::function<void(WindowAction)>;
    void SetActionListener(ActionListener listener) { actionListener = std::move(listener); }

    void SetBorderlessFullScreen();
    void SetWindowed();
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen; }
    // Whether the window system has given this window the keyboard focus, as SDL last heard.
    bool HasInputFocus() const;

    void SetCursorShown(bool shown);
    // Confines the cursor to the window (or releases it).
    void SetCursorGrabbed(bool grabbed);
    // 1 for vsync, 0 for none; false when the driver refuses.
    bool SetSwapInterval(int interval);
    void SwapBuffers();

    void SetEventHook(EventHook hook) { eventHook = std::move(hook); }

    glm::ivec2 DrawableSize() const;
    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }

private:
    Window() = default;
    // The GL viewport covers the whole drawable area; the size event may come a frame later.
    void FitViewport();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool fullScreen = false;
    EventHook eventHook;
    ActionListener actionListener;
};

// The window-procedure row an event stands for; None for events the game ignores.
WindowAction ClassifyEvent(const SDL_Event& event);

}  // namespace Vantor
