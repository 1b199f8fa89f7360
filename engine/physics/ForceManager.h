#pragma once
// Short-lived forces waiting to be applied by the physics step. Other parts never push a
// body directly: they add an entry here and the step sums the live entries into the bodies.
#include <ostream>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Types.h"

namespace Vantor {

struct ForceInfo {
    Entity entity = NO_ENTITY;
    float age = 0.f;       // remaining time in seconds
    float lifetime = 0.f;  // the time the entry was created with; only printed
    glm::vec2 force{0.f, 0.f};
    bool isActive = true;  // false once expired or cancelled
};

class ForceManager {
public:
    // Every entry starts with one fixed step of life. It reaches exactly 0 after its first
    // step and stays, so it acts in two consecutive steps.
    static constexpr float FORCE_LIFETIME = 1.0f / 60.0f;

    static ForceManager& Instance();

    void AddForce(Entity entity, glm::vec2 force);
    // Marks every active entry of `entity` inactive; the next ageing removes them.
    void CancelForces(Entity entity);
    // Takes `step` seconds off every active entry, deactivates those below zero, then drops
    // every inactive entry, keeping the order of the others.
    void AgeForces(float step);
    // "Size: " and the count, then one block per entry (the right-button listing).
    void PrintForces(std::ostream& out) const;
    void Clear() { forces.clear(); }

    float brakeFactor = 10.0f;
    std::vector<ForceInfo> forces;

private:
    ForceManager() { forces.reserve(256); }
};

}  // namespace Vantor
