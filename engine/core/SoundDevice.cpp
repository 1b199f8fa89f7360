/*
 * Turns the sound layer's result codes into readable text.
 */
#include "SoundDevice.h"

namespace Vantor {

const char* SoundResultText(std::int32_t result) {
    // Indexed by the code itself, so the texts must keep SoundResult's order: code 5 gives "An
    // invalid object handle was used."
    static constexpr const char* TEXTS[SOUND_RESULT_COUNT] = {
        "No errors.",
        "File not found.",
        "Error loading file.",
        "Unsupported file or audio format.",
        "The file lies outside the Resources folder.",
        "An invalid object handle was used.",
        "Error trying to allocate a channel.",
        "An invalid parameter was passed to this function.",
        "The sound output failed.",
        "Not enough memory or resources.",
    };
    if (result < 0 || result >= SOUND_RESULT_COUNT) return "Unknown error.";
    return TEXTS[result];
}

}  // namespace Vantor
