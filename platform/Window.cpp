/*
 * Brings up SDL video, one window and its OpenGL context, then turns SDL events into WindowActions
 * and carries them out. PumpEvents passes each event to the hook, classifies it and hands the
 * action to Apply, which changes the window and then tells the listener. Apply is public, so
 * actions from an input script can take the same path. The destructor shuts down all of SDL, so
 * other users of SDL must finish earlier or check for that.
 */
#include "Window.h"

#include <cstdio>
#include <cstring>

#include <GL/glew.h>
#include <SDL.h>

#include "engine/core/AppState.h"
#include "platform/MessageBox.h"

namespace Vantor {

namespace {

constexpr int WINDOWED_WIDTH = 1024;
constexpr int WINDOWED_HEIGHT = 720;

Window* mainWindow = nullptr;

// The reason from SDL goes to standard output first, as the system's own error code would.
void Fail(const char* text) {
    std::printf("%s\n", SDL_GetError());
    std::fflush(stdout);
    MessageBox(text, "Error");
}

// With no display SDL falls back to its invisible drivers, where nobody would see the game
// (and GLEW, built for GLX, cannot load). Asking for one of them by name is still allowed.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!invisible || SDL_getenv("SDL_VIDEODRIVER")) return true;
    SDL_SetError("No display to open a window on (DISPLAY is not set)");
    return false;
}

// SDL reads these when the window and context are created, so they must be set after SDL_Init and
// before SDL_CreateWindow.
void RequestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

WindowAction ClassifyEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return WindowAction::Close;
    case SDL_KEYDOWN:
        // Held keys repeat; a held F11 switches once.
        return event.key.keysym.sym == SDLK_F11 && !event.key.repeat ? WindowAction::ToggleFullScreen
                                                                      : WindowAction::None;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowAction::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowAction::FocusGained;
        // SDL by default also sends SDL_QUIT when its last window is closed, so one click can
        // report Close twice.
        case SDL_WINDOWEVENT_CLOSE:
            return WindowAction::Close;
        // Unlike SDL_WINDOWEVENT_RESIZED, this event also comes for sizes set through
        // SDL_SetWindowSize, so full screen switches are reported too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowAction::Resized;
        default:
            return WindowAction::None;
        }
    default:
        return WindowAction::None;
    }
}

std::unique_ptr<Window> Window::Create(const AppConfig& config) {
    // The console handlers are ours; SDL must not turn Ctrl-C into a quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Fail("CreateWindow() failed:  Cannot create a window.");
        return nullptr;
    }
    // Built only after SDL_Init succeeded: from here an early return destroys it, which frees what
    // exists so far and quits SDL. Fail runs before that, while SDL's error text is still there.
    std::unique_ptr<Window> result(new Window());
    if (!HasDisplay()) {
        Fail("CreateWindow() failed:  Cannot create a window.");
        return nullptr;
    }
    RequestContextAttributes();
    // The configured "flags" were pixel format bits of another window system; the context
    // attributes above stand for them.
    result->window = SDL_CreateWindow(config.title.c_str(), config.x, config.y, config.width, config.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!result->window) {
        Fail("CreateWindow() failed:  Cannot create a window.");
        return nullptr;
    }
    result->context = SDL_GL_CreateContext(result->window);
    if (!result->context) {
        Fail("ChoosePixelFormat() failed:  Cannot find a suitable pixel format.");
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(result->window, result->context) != 0) {
        Fail("SetPixelFormat() failed:  Cannot set format specified.");
        return nullptr;
    }
    // glewInit needs the context made current above. With glewExperimental set, GLEW looks up
    // entry points without relying on the driver's extension list.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        MessageBox(std::string("glewInit() failed:  ") + reinterpret_cast<const char*>(glewGetErrorString(glewStatus)),
                   "Error");
        return nullptr;
    }
    glGetError();  // glewInit may leave an error behind; nothing that follows should see it
    // Set last, so Main never returns a window whose setup failed part way.
    mainWindow = result.get();
    return result;
}

Window* Window::Main() { return mainWindow; }

Window::~Window() {
    if (mainWindow == this) mainWindow = nullptr;
    // The context is detached before it is deleted, and goes before its window. Either may be null
    // after a failed Create.
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void Window::Show() { SDL_ShowWindow(window); }

bool Window::HasInputFocus() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void Window::PumpEvents(InputSource source) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (eventHook) eventHook(event);
        const WindowAction action = ClassifyEvent(event);
        const bool fromDevices = action == WindowAction::FocusLost || action == WindowAction::FocusGained ||
                                 action == WindowAction::ToggleFullScreen;
        // The hook has already seen the event; only the action is dropped, so a real focus change
        // or F11 cannot disturb a scripted run. Close and Resized still pass.
        if (source == InputSource::Script && fromDevices) continue;
        Apply(action);
    }
}

void Window::Apply(WindowAction action) {
    switch (action) {
    case WindowAction::FocusLost:
        SetCursorGrabbed(false);
        break;
    case WindowAction::FocusGained:
        SetCursorGrabbed(true);
        break;
    case WindowAction::Close:
        // The window itself goes at shutdown, after the current frame.
        break;
    case WindowAction::Resized:
        FitViewport();
        break;
    case WindowAction::ToggleFullScreen:
        ToggleFullScreen();
        break;
    case WindowAction::None:
        break;
    }
    // Called last, so the listener runs after the window's own part is done. It hears every
    // action, None included, which events the game ignores also produce.
    if (actionListener) actionListener(action);
}

void Window::SetBorderlessFullScreen() {
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // Without a display index the first display is used; without a desktop mode the window's
    // current size stands in, so the size set below is never zero by default.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) != 0) {
        SDL_GetWindowSize(window, &desktop.w, &desktop.h);
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
    fullScreen = true;
    FitViewport();
}

// Returns to a fixed 1024 by 720 at the top left, not to the size or place the window had before.
void Window::SetWindowed() {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, WINDOWED_WIDTH, WINDOWED_HEIGHT);
    SDL_SetWindowPosition(window, 0, 0);
    fullScreen = false;
    FitViewport();
}

void Window::ToggleFullScreen() {
    if (fullScreen)
        SetWindowed();
    else
        SetBorderlessFullScreen();
    SetCursorGrabbed(true);
}

void Window::SetCursorShown(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void Window::SetCursorGrabbed(bool grabbed) { SDL_SetWindowGrab(window, grabbed ? SDL_TRUE : SDL_FALSE); }

bool Window::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(window); }

void Window::FitViewport() {
    const glm::ivec2 size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0, 0};
    // Measured in pixels, which glViewport takes; on a high-density display the window's own size
    // can be in other units.
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

}  // namespace Vantor
