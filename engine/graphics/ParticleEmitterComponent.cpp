/*
 * Turns an emitter's settings into a run of semicolon-ended values and back. The text holds no
 * field names, so position alone tells the values apart: a field added to the writer must be added
 * at the same place in the reader.
 */
#include "ParticleEmitterComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string ParticleEmitterComponent::Serialize() {
    std::ostringstream out;
    // The stream's default format writes bools as 0 or 1 and floats with six significant digits.
    out << positionOffset.x << ';' << positionOffset.y << ';' << spread.x << ';' << spread.y << ';'
        << particleScale.x << ';' << particleScale.y << ';' << velocityFactor.x << ';' << velocityFactor.y << ';'
        << magnitude << ';' << arc << ';' << angle << ';' << maxLifetime << ';' << fadingParticles << ';'
        << emitterActive << ';' << continuous << ';' << texturePath << ';' << particleZ << ';' << reversed << ';';
    return out.str();
}

void ParticleEmitterComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Pair(positionOffset);
    reader.Pair(spread);
    reader.Pair(particleScale);
    reader.Pair(velocityFactor);
    reader.Float(magnitude);
    reader.Float(arc);
    reader.Float(angle);
    reader.Float(maxLifetime);
    reader.Bool(fadingParticles);
    reader.Bool(emitterActive);
    reader.Bool(continuous);
    reader.String(texturePath);
    reader.Int(particleZ);
    reader.Bool(reversed);
}

}  // namespace Vantor
