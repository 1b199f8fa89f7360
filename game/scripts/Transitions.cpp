/*
 * Starts level changes from a trigger or a timer, once the constructor has checked the level's
 * name. TransitionObject works in two steps: the trigger names the level and creates the overlay,
 * and later updates wait for that fade to stop before asking for the change. TransitionScreen
 * names its level and sends a single fade event, with no later step of its own.
 */
#include "Transitions.h"

#include <filesystem>

#include "game/LevelFlow.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/serialization/ObjectFactory.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

bool UsableTransitionLevel(const std::string& name, Entity entity) {
    const std::string owner = "entity " + std::to_string(entity);
    // The name is checked before it is joined to the folder, so a refused name never reaches the
    // file system.
    if (!IsSafeFileName(name, "transition level")) {
        Scripts::Report(owner + ": the transition level \"" + name + "\" is refused; the transition does nothing");
        return false;
    }
    std::error_code error;
    // The overload with an error code returns false for a path that cannot be read, where the
    // other would throw.
    if (!std::filesystem::is_regular_file(LEVELS_FOLDER + name, error)) {
        Scripts::Report(owner + ": the transition level \"" + LEVELS_FOLDER + name +
                        "\" is no level file; the transition does nothing");
        return false;
    }
    return true;
}

// ---- TransitionObject -------------------------------------------------------------------

TransitionObject::TransitionObject(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats), levelUsable(UsableTransitionLevel(this->stats->transitionLevel, owner)) {}

// A second entry while the fade runs changes nothing: one overlay, one request.
void TransitionObject::OnTriggerEnter(Entity other) {
    // Only entities with a controller count, so other objects can pass through the doorway without
    // effect.
    if (!levelUsable || overlay.id != NO_ENTITY || !Scripts::GameRunning() || !Scripts::HasController(other)) return;
    PlayerStatus& status = PlayerStatus::Instance();
    status.indicatorsVisible = false;
    LevelFlow::GoAfterFade(stats->transitionLevel);
    overlay = World().HandleOf(status.CreateFadeOverlay(true));
    status.fadeInOnLoad = true;
    status.FreezeControls();
}

void TransitionObject::AISetActiveStates() {
    if (requested || overlay.id == NO_ENTITY || !Scripts::GameRunning()) return;
    EcsWorld& world = World();
    const Entity shown = world.Resolve(overlay);
    if (shown == NO_ENTITY || !world.HasComponent<FadeComponent>(shown)) return;
    if (world.GetComponent<FadeComponent>(shown).isFading) return;
    // Set before the request, so later updates stop at the first test.
    requested = true;
    LevelFlow::GoToNamedLevel();
    // Releases the controls that OnTriggerEnter froze.
    PlayerStatus::Instance().UnfreezeControls();
}

// ---- TransitionScreen ---------------------------------------------------------------------

TransitionScreen::TransitionScreen(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats), levelUsable(UsableTransitionLevel(this->stats->transitionLevel, owner)) {}

void TransitionScreen::AISetActiveStates() {
    timer += Scripts::ScaledDelta();
    if (started || !levelUsable) return;
    auto input = World().GetSystem<InputManager>();
    // Without an input system this counts as no click, and the timer alone decides.
    const bool clicked = input && input->GameHolds(KEY_LMB);
    if (timer < WaitSeconds() && !clicked) return;
    started = true;
    LevelFlow::GoAfterFade(stats->transitionLevel);
    SendEvent(FadeEvent(SCREEN, SCREEN_FADE_VELOCITY, true), {GRAPHICS_SYSTEM});
}

}  // namespace Vantor
