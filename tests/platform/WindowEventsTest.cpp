/*
 * Feeds hand-built SDL events to ClassifyEvent and compares the window action it returns. Two
 * helpers start from a zeroed event and fill in just the fields the cases need, so no window has
 * to be opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Window.h"

using namespace Vantor;

namespace {

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

SDL_Event KeyDown(SDL_Keycode key, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

}  // namespace

TEST(WindowEvents, EachEventMapsToItsWindowAction) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Built as a press and then given the release type, so it differs from the F11 press in
    // nothing but the type. Were releases to count as well, one tap would switch full screen
    // twice.
    SDL_Event keyUp = KeyDown(SDLK_F11, false);
    keyUp.type = SDL_KEYUP;
    const std::pair<SDL_Event, WindowAction> cases[] = {
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowAction::FocusLost},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowAction::FocusGained},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), WindowAction::Close},
        {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowAction::Resized},
        {WindowEvent(SDL_WINDOWEVENT_MOVED), WindowAction::None},
        {quit, WindowAction::Close},
        {KeyDown(SDLK_F11, false), WindowAction::ToggleFullScreen},
        {KeyDown(SDLK_F11, true), WindowAction::None},  // a held F11 switches once
        {keyUp, WindowAction::None},
        {KeyDown(SDLK_F10, false), WindowAction::None},
    };
    int row = 0;
    for (const auto& [event, action] : cases) EXPECT_EQ(ClassifyEvent(event), action) << "row " << row++;
}
