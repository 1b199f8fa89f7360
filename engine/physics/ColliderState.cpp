/*
 * Turns a ColliderState into its word and back; the parser compares against the printer's own
 * words, so both directions share one spelling, and an unlisted value prints as AWAKE.
 */
#include "ColliderState.h"

namespace Vantor {

const char* ColliderStateWord(ColliderState state) {
    switch (state) {
        case AWAKE: return "AWAKE";
        case TRIGGER: return "TRIGGER";
        case ASLEEP: return "ASLEEP";
    }
    return "AWAKE";
}

bool ParseColliderState(const std::string& word, ColliderState& state) {
    for (ColliderState candidate : {AWAKE, TRIGGER, ASLEEP}) {
        if (word == ColliderStateWord(candidate)) {
            state = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace Vantor
