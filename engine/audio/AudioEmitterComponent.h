#pragma once
// Attaches a sound file to an entity: level music, ambient loops, spatial sources.
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class AudioEmitterComponent : public BaseComponent {
public:
    // Body: path; maxDistance; volume; looping; spatial; each followed by ";".
    std::string Serialize() override;
    // Missing pieces leave their fields alone. Then fetches the sound for the path from the
    // sound manager (a looping one starts playing there) and takes its channel.
    void Deserialize(const std::string& body) override;

    // Takes the cached entry's sound and channel. `sound.volume` and `sound.looping` stay the
    // emitter's own settings: they are what the text form stores, and a second emitter of
    // the same path would otherwise be saved with the first one's values.
    void TakeSound(const SoundEntry& cached);

    std::string soundPath;
    SoundEntry sound;
    bool spatial = false;
    float maxDistance = 1.f;
};

VANTOR_COMPONENT_ID(AudioEmitterComponent, 10)

}  // namespace Vantor
