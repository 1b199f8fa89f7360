/*
 * Opens a real window with an OpenGL context for each test and drives it in two ways: by applying
 * window actions directly, and by pushing SDL events and pumping them. The fixture registers
 * ApplyWindowAction as the action listener, and the results are read from SDL, from OpenGL and
 * from the shared appState. Because appState outlives a single test, the tests set the fields they
 * depend on before they act.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <GL/glew.h>
#include <SDL.h>

#include "app/Application.h"
#include "engine/core/AppState.h"
#include "game/Settings.h"
#include "platform/Window.h"

using namespace Vantor;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig config;
        config.title = "Window test";
        config.width = 800;
        config.height = 600;
        window = Window::Create(config);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // without a null check.
        ASSERT_NE(window, nullptr) << "needs a display (run under xvfb-run)";
        window->SetActionListener(ApplyWindowAction);
        window->Show();
    }

    glm::ivec2 Size() const {
        glm::ivec2 size;
        SDL_GetWindowSize(window->Handle(), &size.x, &size.y);
        return size;
    }

    glm::ivec2 Desktop() const {
        SDL_DisplayMode mode{};
        SDL_GetDesktopDisplayMode(0, &mode);
        return {mode.w, mode.h};
    }

    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(WindowTest, ContextIsOpenGl33CompatibilityWithGlewLoaded) {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 becomes 33, so a newer context such as 4.6, which gives 46, passes too.
    EXPECT_GE(major * 10 + minor, 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    // GLEW declares this name as a function pointer that is null until its loader has run.
    EXPECT_NE(glGenFramebuffers, nullptr);
    EXPECT_EQ(Window::Main(), window.get());
}

TEST_F(WindowTest, F11AlternatesBetweenWindowedAndBorderlessFullScreen) {
    window->SetBorderlessFullScreen();
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(Size(), Desktop());
    EXPECT_TRUE(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_BORDERLESS);

    window->Apply(WindowAction::ToggleFullScreen);
    EXPECT_FALSE(window->IsFullScreen());
    // Leaving full screen gives 1024 by 720, not the 800 by 600 the window was created with.
    EXPECT_EQ(Size(), glm::ivec2(1024, 720));
    EXPECT_FALSE(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_BORDERLESS);
    // The viewport must match the new size as soon as Apply returns, since no events are pumped in
    // between.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(glm::ivec2(viewport[2], viewport[3]), glm::ivec2(1024, 720));

    window->Apply(WindowAction::ToggleFullScreen);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(Size(), Desktop());
}

TEST_F(WindowTest, FocusFreezesAndRestoresTimeAndCloseEndsTheLoop) {
    // Starting from 0.5 shows that regaining focus sets the scale to 1 and does not bring back the
    // value from before the loss.
    appState.timeScale = 0.5f;
    window->Apply(WindowAction::FocusLost);
    EXPECT_FALSE(appState.windowFocused);
    EXPECT_EQ(appState.timeScale, 0.f);
    EXPECT_FALSE(SDL_GetWindowGrab(window->Handle()));

    window->Apply(WindowAction::FocusGained);
    EXPECT_TRUE(appState.windowFocused);
    EXPECT_EQ(appState.timeScale, 1.f);

    appState.running = true;
    window->Apply(WindowAction::Close);
    EXPECT_FALSE(appState.running);
}

TEST_F(WindowTest, EveryPumpedEventReachesTheHookFirst) {
    std::vector<Uint32> seen;
    // Starts false, so the check below fails if the hook misses the quit event as well as if the
    // game has already stopped by then.
    bool runningWhenQuitSeen = false;
    window->SetEventHook([&](const SDL_Event& event) {
        seen.push_back(event.type);
        if (event.type == SDL_QUIT) runningWhenQuitSeen = appState.running;
    });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    appState.running = true;
    window->PumpEvents(Window::InputSource::Devices);
    // The window may have queued events of its own, so the list is searched and not compared as a
    // whole.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_USEREVENT)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_QUIT)), seen.end());
    EXPECT_TRUE(runningWhenQuitSeen);  // the hook saw it before the game handled it
    EXPECT_FALSE(appState.running);
}

TEST_F(WindowTest, ScriptedRunsIgnoreTheWindowSystemsFocus) {
    appState.windowFocused = true;
    appState.timeScale = 1.f;
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The event names this very window, so it is the Script source that makes it ignored and not a
    // foreign window id.
    lost.window.windowID = SDL_GetWindowID(window->Handle());
    SDL_PushEvent(&lost);
    window->PumpEvents(Window::InputSource::Script);
    EXPECT_TRUE(appState.windowFocused);
    EXPECT_EQ(appState.timeScale, 1.f);
}

// F6 flips the vsync setting; the settings keeper's window hook applies it to the window.
TEST_F(WindowTest, ToggleVsyncFlipsTheFlagAndTheSwapInterval) {
    ASSERT_EQ(Window::Main(), window.get()) << "the hook applies the setting to the main window";
    // A driver may refuse to change the swap interval. The interval is then left unchecked, while
    // the flag is checked in either case.
    const bool driverSwitches = window->SetSwapInterval(1);
    appState.vsyncEnabled = true;
    SettingsKeeper& keeper = SettingsKeeper::Instance();
    keeper.applyWindow = ApplyWindowSettings;
    Settings start = keeper.Current();
    start.fullScreen = false;
    start.vsync = true;
    keeper.Change(start);
    ToggleVsync();
    EXPECT_FALSE(appState.vsyncEnabled);
    if (driverSwitches) EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    ToggleVsync();
    EXPECT_TRUE(appState.vsyncEnabled);
    if (driverSwitches) EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    // The keeper outlasts this test's window, so the hook is taken off before the window goes.
    keeper.applyWindow = nullptr;
}
