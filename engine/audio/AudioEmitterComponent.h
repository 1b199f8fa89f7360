#pragma once
// Attaches a sound file to an entity: level music, ambient loops, spatial sources.
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

// The emitter's own sound settings. The sound manager's cached entry, copied in here when
// the sound is fetched, carries these two fields under the same names.
struct EmitterSound {
    bool looping = false;
    float volume = 0.f;
};

class AudioEmitterComponent : public BaseComponent {
public:
    // Body: path; maxDistance; volume; looping; spatial; each followed by ";".
    std::string Serialize() override;
    // Missing pieces leave their fields alone. Fetching the sound from the sound manager
    // after the read belongs here once the sound manager exists.
    void Deserialize(const std::string& body) override;

    std::string soundPath;
    EmitterSound sound;
    bool spatial = false;
    float maxDistance = 1.f;
};

VANTOR_COMPONENT_ID(AudioEmitterComponent, 10)

}  // namespace Vantor
