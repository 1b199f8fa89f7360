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
}

}  // namespace Vantor
