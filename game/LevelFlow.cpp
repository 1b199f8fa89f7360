/*
 * Forwards level changes and pausing to the world's systems; Resume also writes `appState`.
 */
#include "LevelFlow.h"

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"

namespace Vantor::LevelFlow {

void GoTo(const std::string& level) { World().Systems().RequestTransition(level, 0.f, true); }

void GoAfterFade(const std::string& level) { World().Systems().NameNextLevel(level); }

void GoToNamedLevel() { World().Systems().StartNamedTransition(); }

void Pause() { World().Systems().Mode().Pause(); }

void Resume() {
    World().Systems().Mode().Resume();
    // Resets any time scale left from before or during the pause.
    appState.timeScale = 1.f;
}

}  // namespace Vantor::LevelFlow
