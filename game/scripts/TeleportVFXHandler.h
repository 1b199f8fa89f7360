#pragma once
// The after-images a teleport leaves: three at a time are made between the teleport's origin
// and the character until there are three per pending count, and each drifts towards the
// character, faster as it ages, until it is within 10 units and goes. A death clears them.
#include <vector>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class TeleportVFXHandler : public ScriptComponent {
public:
    static constexpr float VANISH_DISTANCE_SQUARED = 100.f;
    static constexpr std::size_t IMAGES_PER_COUNT = 3;
    // The counter is reset rather than lowered when it is past this (a wrapped count).
    static constexpr std::uint64_t COUNTER_LIMIT = 10000;
    // Made once, so steady play does not allocate for the list.
    static constexpr std::size_t RESERVED_EFFECTS = 64;

    TeleportVFXHandler(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AISetActiveStates() override;
    void AIIdleUpdate() override;
    // The after-images show the character's idle hitch look of the world they were made in.
    std::span<const Entity> HitchImages() const override { return images; }

    // The live after-images, oldest first, and the age of each.
    std::vector<Entity> images;
    std::vector<float> ages;

private:
    // True when the image at `index` stays.
    bool Advance(std::size_t index, glm::vec2 characterPosition);
    void Remove(std::size_t index);
    void AddImages(glm::vec2 characterPosition);
    Entity MakeImage(glm::vec2 position);

    bool reportedMissingPrefab = false;
};

}  // namespace Vantor
