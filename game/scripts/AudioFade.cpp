/*
 * Derives a volume from the play time gathered so far and sets it on the emitter's channel at each
 * idle update, also once the fade is over.
 */
#include "AudioFade.h"

#include <sstream>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Logging.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

AudioFade::AudioFade(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    if (World().HasComponent<AudioEmitterComponent>(entity))
        fullVolume = World().GetComponent<AudioEmitterComponent>(entity).sound.volume;
}

// Only the channel's volume changes: the emitter's stored volume is what a level save keeps.
void AudioFade::AIIdleUpdate() {
    // The timer stands still while the game is not running, so a pause uses up none of the fade.
    if (!Scripts::GameRunning()) return;
    timer += frameDelta;
    if (timer < FADE_TIME) {
        // With a full volume of 0.3, 5 s give 5 * 0.3 / 10 = 0.15.
        volume = timer * fullVolume / FADE_TIME;
        if (LogShows(LogLevel::Trace)) {
            std::ostringstream line;
            line << "AUDIO VOLUME" << volume;
            Log(LogLevel::Trace, "Audio Fade", line.str());
        }
    } else {
        volume = fullVolume;
    }
    Scripts::SetEmitterVolume(entity, volume);
}

}  // namespace Vantor
