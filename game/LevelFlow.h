#pragma once
// The game's requests to the frame loop: change the level (at once, or when a fade to black
// ends), pause and resume play. Every level change of the game goes through here, so the
// loop's transition state is written in one place.
#include <string>

namespace Vantor::LevelFlow {

// Loads `level` on the next frame, and once more on the frame after.
void GoTo(const std::string& level);
// Names `level` for a fade to black that is starting: the fade's end loads it (the screen
// fade's end in the graphics system, or GoToNamedLevel when an overlay fade has ended).
void GoAfterFade(const std::string& level);
// Loads the level GoAfterFade named.
void GoToNamedLevel();

// Stops the play systems, keeping the scene as it is (the pause menu's state).
void Pause();
// Play goes on at normal speed.
void Resume();

}  // namespace Vantor::LevelFlow
