/*
 * Holds the one shared SceneState, built on first use.
 */
#include "SceneState.h"

namespace Vantor {

SceneState& SceneState::Instance() {
    static SceneState state;
    return state;
}

}  // namespace Vantor
