#pragma once
// Level changes started by the level itself:
// - TransitionObject: a doorway; the character entering it freezes while the screen fades to
//   black, then the next level loads;
// - TransitionScreen: a title or story screen that moves on after a set time (its wait in seconds,
//   kept in "health") or at a left click, through a fade of the whole screen.
// Both name their level in the stats' transitionLevel; a name that would leave the levels
// folder, or names no level file, is refused with a message and the object does nothing.
#include <string>

#include "engine/core/EntityHandle.h"
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class TransitionObject : public ScriptComponent {
public:
    TransitionObject(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    // Sets no state; requests the level change once the fade-out overlay is fully black.
    void AISetActiveStates() override;
    void OnTriggerEnter(Entity other) override;

    // The fade-out overlay once the character has entered; a handle, since the overlay may
    // be destroyed (and its id reused) before the fade ends.
    EntityHandle overlay;
    bool requested = false;

private:
    bool levelUsable;
};

class TransitionScreen : public ScriptComponent {
public:
    // The whole screen fades before the level changes: out in about a quarter of a second (as long as players have seen it on the title), and in again.
    static constexpr Entity SCREEN = 0xFFFF;
    static constexpr float SCREEN_FADE_VELOCITY = 3.9f;  // fade factor per second

    TransitionScreen(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    // Sets no state; counts the time and starts the change once.
    void AISetActiveStates() override;

    float timer = 0.f;
    bool started = false;

private:
    // How long the screen waits before its fade, in seconds, kept in "health".
    float WaitSeconds() const { return static_cast<float>(stats->health); }

    bool levelUsable;
};

// True when `name` is a level file inside the levels folder; otherwise says why, once per
// script, naming the entity.
bool UsableTransitionLevel(const std::string& name, Entity entity);

}  // namespace Vantor
