#include "EditorWindowManager.h"

#include <GL/glew.h>
#include <SDL.h>
#include <string>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "editor/TileSetWindow.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/UserFolders.h"

namespace Vantor {

namespace {

// The GLSL version line the OpenGL 3 back-end compiles its shaders with.
constexpr const char* IMGUI_GLSL_VERSION = "#version 130";

// Fractions of the display the first-use layout gives each window.
constexpr float SIDE_WIDTH = 0.2f;       // hierarchy and inspector columns
constexpr float BOTTOM_HEIGHT = 0.3f;    // project, file, console, profiler and settings row
constexpr float MENU_BAR_HEIGHT = 20.f;  // room left for the main menu bar

// The SDL scancode Dear ImGui's SDL2 back-end keys an engine key by; 0 for the mouse
// buttons and the unused code.
SDL_Scancode ScancodeOf(int key) {
    if (key >= KEY_A && key <= KEY_Z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - KEY_A));
    if (key == KEY_0) return SDL_SCANCODE_0;
    if (key > KEY_0 && key <= DigitKey(9)) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - DigitKey(1)));
    if (key == KEY_NUM0) return SDL_SCANCODE_KP_0;
    if (key > KEY_NUM0 && key <= KEY_NUM0 + 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (key - KEY_NUM0 - 1));
    if (key >= KEY_F1 && key <= KEY_F11) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (key - KEY_F1));
    switch (key) {
    case KEY_LEFT: return SDL_SCANCODE_LEFT;
    case KEY_UP: return SDL_SCANCODE_UP;
    case KEY_RIGHT: return SDL_SCANCODE_RIGHT;
    case KEY_DOWN: return SDL_SCANCODE_DOWN;
    case KEY_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case KEY_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case KEY_DELETE: return SDL_SCANCODE_DELETE;
    case KEY_TAB: return SDL_SCANCODE_TAB;
    case KEY_CTRL: return SDL_SCANCODE_LCTRL;
    case KEY_SHIFT: return SDL_SCANCODE_LSHIFT;
    case KEY_ALT: return SDL_SCANCODE_LALT;
    case KEY_ENTER: return SDL_SCANCODE_RETURN;
    case KEY_SPACE: return SDL_SCANCODE_SPACE;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The character a key types, or 0: letters (upper case with Shift), digits and space.
ImWchar CharacterOf(int key, bool shift) {
    if (key >= KEY_A && key <= KEY_Z) return static_cast<ImWchar>((shift ? 'A' : 'a') + (key - KEY_A));
    if (key >= KEY_0 && key <= DigitKey(9)) return static_cast<ImWchar>('0' + (key - KEY_0));
    if (key >= KEY_NUM0 && key <= KEY_NUM0 + 9) return static_cast<ImWchar>('0' + (key - KEY_NUM0));
    if (key == KEY_SPACE) return ' ';
    return 0;
}

struct Placement {
    const char* name;
    float x, y, width, height;  // fractions of the display below the menu bar
};

constexpr float BOTTOM_TOP = 1.f - BOTTOM_HEIGHT;
constexpr float CENTRE_WIDTH = 1.f - 2.f * SIDE_WIDTH;
// The four windows below the viewport share its width.
constexpr float BOTTOM_CELL = CENTRE_WIDTH / 4.f;
constexpr Placement LAYOUT[] = {
    {"Hierarchy", 0.f, 0.f, SIDE_WIDTH, BOTTOM_TOP},
    {"Inspector", 1.f - SIDE_WIDTH, 0.f, SIDE_WIDTH, 1.f},
    {"Viewport", SIDE_WIDTH, 0.f, CENTRE_WIDTH, BOTTOM_TOP},
    {"Project", 0.f, BOTTOM_TOP, SIDE_WIDTH, BOTTOM_HEIGHT},
    {"File", SIDE_WIDTH, BOTTOM_TOP, BOTTOM_CELL, BOTTOM_HEIGHT},
    {"Console", SIDE_WIDTH + BOTTOM_CELL, BOTTOM_TOP, BOTTOM_CELL, BOTTOM_HEIGHT},
    {"Profiler", SIDE_WIDTH + 2.f * BOTTOM_CELL, BOTTOM_TOP, BOTTOM_CELL, BOTTOM_HEIGHT},
    {"Settings", SIDE_WIDTH + 3.f * BOTTOM_CELL, BOTTOM_TOP, BOTTOM_CELL, BOTTOM_HEIGHT},
};

}  // namespace

EditorWindowManager& EditorWindowManager::Instance() {
    static EditorWindowManager manager;
    return manager;
}

void EditorWindowManager::AddWindow(const std::string& windowName, std::shared_ptr<IEditable> window) {
    window->name = windowName;
    windows.push_back(window);
    windowsByName[windowName] = std::move(window);
}

IEditable* EditorWindowManager::Find(const std::string& windowName) const {
    const auto found = windowsByName.find(windowName);
    return found == windowsByName.end() ? nullptr : found->second.get();
}

bool EditorWindowManager::Init(SDL_Window* window, void* glContext) {
    if (ready || !window) return ready;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Dear ImGui keeps the name's pointer; the layout is not kept when there is nowhere to keep it.
    static std::string layoutFile;
    const auto layoutPath = OwnFilePath(UserFolder::Config, "imgui.ini");
    layoutFile = layoutPath ? layoutPath->string() : "";
    io.IniFilename = layoutPath ? layoutFile.c_str() : nullptr;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(IMGUI_GLSL_VERSION);
    ready = true;
    for (auto& editable : windows) editable->Init();
    return true;
}

void EditorWindowManager::Shutdown() {
    for (auto& editable : windows) editable->Shutdown();
    if (!ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready = false;
}

// A script decides the editor's input: the window system's own focus, pointer and key events
// (another window of the display taking the focus, say, which makes Dear ImGui let go of every
// key) must not reach it, or a key the script holds is dropped for a frame.
bool EditorWindowManager::IsDeviceEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
               event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE;
    default:
        return false;
    }
}

void EditorWindowManager::ProcessEvent(const SDL_Event& event) {
    if (!ready || (scriptedInput && IsDeviceEvent(event))) return;
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void EditorWindowManager::FeedScriptedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 cursor = scriptedInput->CursorPosition();
    io.MousePos = ImVec2(cursor.x, cursor.y);
    io.MouseDown[ImGuiMouseButton_Left] = scriptedInput->IsKeyDown(KEY_LMB);
    io.MouseDown[ImGuiMouseButton_Right] = scriptedInput->IsKeyDown(KEY_RMB);
    io.MouseDown[ImGuiMouseButton_Middle] = scriptedInput->IsKeyDown(KEY_MMB);
    io.KeyCtrl = scriptedInput->IsKeyDown(KEY_CTRL);
    io.KeyShift = scriptedInput->IsKeyDown(KEY_SHIFT);
    io.KeyAlt = scriptedInput->IsKeyDown(KEY_ALT);
    scriptedKeysWereDown.resize(KEY_COUNT, false);
    for (int key = 0; key < KEY_COUNT; ++key) {
        const bool down = scriptedInput->IsKeyDown(key);
        const SDL_Scancode code = ScancodeOf(key);
        if (code != SDL_SCANCODE_UNKNOWN) io.KeysDown[code] = down;
        // A key going down types its character, as the window system's text input would.
        const bool wentDown = down && !scriptedKeysWereDown[static_cast<std::size_t>(key)];
        if (wentDown && !io.KeyCtrl)
            if (const ImWchar character = CharacterOf(key, io.KeyShift)) io.AddInputCharacter(character);
        scriptedKeysWereDown[static_cast<std::size_t>(key)] = down;
    }
}

bool EditorWindowManager::MouseOverEditor() const {
    return ready && ImGui::GetIO().WantCaptureMouse && !gamePictureHovered;
}

bool EditorWindowManager::TypingText() const { return ready && ImGui::GetIO().WantTextInput; }

void EditorWindowManager::PlaceOnFirstUse(const char* windowName) const {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float usable = display.y - MENU_BAR_HEIGHT;
    for (const Placement& place : LAYOUT) {
        if (std::string_view(place.name) != windowName) continue;
        ImGui::SetNextWindowPos(ImVec2(place.x * display.x, MENU_BAR_HEIGHT + place.y * usable), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(place.width * display.x, place.height * usable), ImGuiCond_FirstUseEver);
        return;
    }
}

void EditorWindowManager::Frame(float frameSeconds) {
    if (!ready) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (scriptedInput) FeedScriptedInput();
    // Scripted runs have a fixed frame time; Dear ImGui's clicks and drags follow it.
    if (frameSeconds > 0.f) io.DeltaTime = frameSeconds;
    // The game hides the system cursor; the editor draws its own.
    io.MouseDrawCursor = true;
    ImGui::NewFrame();

    menuBarOpen = ImGui::BeginMainMenuBar();
    bool barEnded = false;
    for (auto& editable : windows) {
        if (!editable->IsMenu() && !barEnded) {
            if (menuBarOpen) ImGui::EndMainMenuBar();
            menuBarOpen = false;
            barEnded = true;
        }
        editable->Update();
    }
    if (menuBarOpen) ImGui::EndMainMenuBar();
    menuBarOpen = false;
    if (tileSetOpen) ImGuiTileSet::Instance().Update();

    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Vantor
