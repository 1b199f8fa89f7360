#pragma once
// Raises its sound emitter's volume from silence to the emitter's own volume over the first
// 10 s of play, printing each step ("AUDIO VOLUME" and the value) to standard output.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class AudioFade : public ScriptComponent {
public:
    static constexpr float FADE_TIME = 10.f;
    // The volume faded to when the entity has no emitter of its own.
    static constexpr float DEFAULT_VOLUME = 0.3f;
    // The timer starts just above 0 so the first volume is not exactly silent.
    static constexpr float START_TIME = 0.0001f;

    AudioFade(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIIdleUpdate() override;

    float fullVolume = DEFAULT_VOLUME;
    float timer = START_TIME;
    float volume = 0.f;  // the channel volume last set
};

}  // namespace Vantor
