#pragma once
// A particle's remaining life. Its record in an entity's text is always the bare
// "Particle{}", and reading ignores the body: particles are spawned, never loaded.
#include <sstream>
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class ParticleComponent : public BaseComponent {
public:
    // The body (lifetime;fading;) is for inspection only; the entity record leaves it out.
    std::string Serialize() override {
        std::ostringstream out;
        out << lifetime << ';' << fading << ';';
        return out.str();
    }
    void Deserialize(const std::string&) override {}

    float lifetime = 0.f;  // seconds left
    bool fading = false;   // copied from the emitter; nothing reads it
};

VANTOR_COMPONENT_ID(ParticleComponent, 17)

}  // namespace Vantor
