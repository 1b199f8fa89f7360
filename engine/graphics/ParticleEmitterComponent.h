#pragma once
// Describes a burst of particles: how many per step, in which directions, how strong,
// where around the emitter and with which texture.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class ParticleEmitterComponent : public BaseComponent {
public:
    // Body, eighteen values each followed by ";": positionOffset x, y; spread x, y;
    // particleScale x, y; velocityFactor x, y; magnitude; arc; angle; maxLifetime;
    // fadingParticles; emitterActive; continuous; texturePath; particleZ; reversed.
    std::string Serialize() override;
    // Same order; missing pieces leave their fields as they were.
    void Deserialize(const std::string& body) override;

    bool emitterActive = true;  // spawn on the next step
    bool continuous = false;    // keep spawning every step instead of firing once
    float magnitude = 0.f;      // particles per step
    std::int32_t particleZ = 0;
    float arc = 0.f;    // width of the direction fan, degrees
    float angle = 0.f;  // centre of the fan, degrees, 0 = +x, counter-clockwise
    float maxLifetime = 0.f;
    bool fadingParticles = false;
    glm::vec2 particleScale{0.f, 0.f};
    glm::vec2 velocityFactor{0.f, 0.f};
    glm::vec2 positionOffset{0.f, 0.f};
    glm::vec2 spread{0.f, 0.f};
    bool reversed = false;
    std::string texturePath;
};

VANTOR_COMPONENT_ID(ParticleEmitterComponent, 16)

}  // namespace Vantor
