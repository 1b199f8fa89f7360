#pragma once
// How a 2D collider takes part in the collision step.
#include <cstdint>
#include <string>

namespace Vantor {

enum ColliderState : std::int32_t {
    AWAKE = 0,    // collides: events and, for boxes, a physical response
    TRIGGER = 1,  // trigger events only, no response
    ASLEEP = 2,   // ignored by the collision step
};

// The word used in the text form: "AWAKE", "TRIGGER" or "ASLEEP".
const char* ColliderStateWord(ColliderState state);
// Reads one of the three words; any other text leaves `state` alone and returns false.
bool ParseColliderState(const std::string& word, ColliderState& state);

}  // namespace Vantor
