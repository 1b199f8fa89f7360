#pragma once
// The designer's numbers for a scripted object; each script reads the fields it needs.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class StatsComponent : public BaseComponent {
public:
    // Body, each value followed by ";": health; speed; sightRange; attackRange; isPatrolling;
    // transitionLevel; waypoint count; x and y of each waypoint; zoomValue; zoomDuration;
    // zoomDelay; zoomCount; emojiDelay; emoji texture count; each emoji texture path.
    std::string Serialize() override;
    // The values after the waypoints are read only when present, so older texts that end
    // after the waypoints keep those fields at their defaults.
    void Deserialize(const std::string& body) override;

    std::int32_t health = 0;
    float speed = 0.f;  // movers travel speed x 100 units per second
    std::int32_t attackRange = 0;
    std::int32_t sightRange = 0;  // radius within which a waypoint counts as reached
    bool isPatrolling = false;
    std::vector<glm::vec2> waypoints;
    std::string transitionLevel;
    float zoomValue = 0.f;
    float zoomDuration = 0.f;
    float zoomDelay = 0.f;
    std::int32_t zoomCount = 0;
    std::vector<std::string> emojiTextures;
    float emojiDelay = 0.f;
    std::int32_t level = 0;  // the inspector's "Level" choice; kept in memory only, never saved
};

VANTOR_COMPONENT_ID(StatsComponent, 7)

}  // namespace Vantor
