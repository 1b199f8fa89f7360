/*
 * Turns an emitter's settings into text and back, and joins them with the shared sound entry that
 * the sound manager keeps for the path.
 */
#include "AudioEmitterComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string AudioEmitterComponent::Serialize() {
    std::ostringstream out;
    out << soundPath << ';' << maxDistance << ';' << sound.volume << ';' << sound.looping << ';' << spatial << ';';
    return out.str();
}

void AudioEmitterComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.String(soundPath);
    reader.Float(maxDistance);
    reader.Float(sound.volume);
    reader.Bool(sound.looping);
    reader.Bool(spatial);
    // Comes after all the reads: GetSound uses the volume and looping just read if it has to
    // create the entry.
    TakeSound(SoundManager::Instance().GetSound(soundPath, sound.volume, sound.looping));
}

void AudioEmitterComponent::TakeSound(const SoundEntry& cached) {
    const float ownVolume = sound.volume;
    const bool ownLooping = sound.looping;
    sound = cached;
    sound.volume = ownVolume;
    sound.looping = ownLooping;
}

}  // namespace Vantor
