#pragma once
// What the engine asks of a sound output: sounds made from files, channels that play them,
// two filter kinds, one reverb zone and a listener. The platform implements it over OpenAL
// Soft; with no device every call succeeds and does nothing.
//
// Positions, velocities and directions are in a left-handed frame (x right, y up, z forward).
// The listener's orientation the audio system gives (forward 0, 0, -1 and up 0, -1, 0) puts
// +x on the listener's right.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

namespace Vantor {

// The sound layer's result codes. Every call returns one; CheckResult prints those that are
// not OK with their description.
enum SoundResult : std::int32_t {
    SOUND_OK = 0,
    SOUND_ERR_FILE_NOT_FOUND = 1,
    SOUND_ERR_FILE_BAD = 2,
    SOUND_ERR_FORMAT = 3,
    SOUND_ERR_FILE_OUTSIDE = 4,
    SOUND_ERR_INVALID_HANDLE = 5,
    SOUND_ERR_CHANNEL_ALLOC = 6,
    SOUND_ERR_INVALID_PARAM = 7,
    SOUND_ERR_OUTPUT = 8,
    SOUND_ERR_MEMORY = 9,
    SOUND_RESULT_COUNT = 10,
};

// The description printed after a code; "Unknown error." for a number outside the table.
const char* SoundResultText(std::int32_t result);

// Handles. 0 is "none"; a channel handle also names the use of its voice, so a handle kept
// after the voice went to another sound is refused with SOUND_ERR_INVALID_HANDLE.
struct Sound {
    std::uint32_t id = 0;
    bool operator==(const Sound&) const = default;
};
struct Channel {
    std::uint32_t id = 0;
    bool operator==(const Channel&) const = default;
};
struct Filter {
    std::uint32_t id = 0;
};

enum class FilterType { LowPass, HighPass };

// A reverb's character; the cave is the one the game uses.
struct ReverbProperties {
    float decayTimeMs;
    float earlyDelayMs;
    float lateDelayMs;
    float hfReferenceHz;
    float hfDecayRatioPercent;
    float diffusionPercent;
    float densityPercent;
    float lowShelfFrequencyHz;
    float lowShelfGainDb;
    float highCutHz;
    float earlyLateMixPercent;
    float wetLevelDb;
};

constexpr ReverbProperties CAVE_REVERB{2900.f, 15.f, 22.f, 5000.f, 100.f, 100.f,
                                       100.f,  250.f, 0.f,  20000.f, 59.f, -11.3f};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // False when there is no output: every call then succeeds and does nothing.
    virtual bool IsAudible() const = 0;

    // Reads the whole file; `looping` sounds repeat when played. OGG files are decoded while
    // they play, a little at a time; WAV files are decoded here.
    virtual SoundResult CreateSound(const std::string& path, bool looping, Sound& sound) = 0;
    // Takes a voice for the sound: a free one, else the one that finished (ended or was
    // stopped) longest ago. Playing and paused voices are never taken; SOUND_ERR_CHANNEL_ALLOC
    // when every voice is one of those.
    virtual SoundResult Play(Sound sound, bool paused, Channel& channel) = 0;

    // Ends the channel's sound; its voice is free for the next play.
    virtual SoundResult Stop(Channel channel) = 0;
    virtual SoundResult SetPaused(Channel channel, bool paused) = 0;
    virtual SoundResult SetVolume(Channel channel, float volume) = 0;
    // A channel sounds at the listener until it is given a position; null leaves a value as it is.
    virtual SoundResult Set3DAttributes(Channel channel, const glm::vec3* position, const glm::vec3* velocity) = 0;
    // Full volume up to `minDistance`, falling linearly to silence at `maxDistance`.
    virtual SoundResult Set3DMinMaxDistance(Channel channel, float minDistance, float maxDistance) = 0;
    // True while the channel's voice is sounding (not paused, not finished).
    virtual SoundResult IsPlaying(Channel channel, bool& playing) = 0;

    virtual SoundResult CreateFilter(FilterType type, float cutoffHz, Filter& filter) = 0;
    // Inserts the filter into the channel's chain at `index` (0 = nearest the output).
    virtual SoundResult AddFilter(Channel channel, Filter filter, int index) = 0;

    virtual SoundResult SetReverbProperties(const ReverbProperties& properties) = 0;
    // The zone where the reverb is heard: fully within `minDistance` of the centre, fading
    // out linearly to `maxDistance`. A null centre leaves it where it is.
    virtual SoundResult SetReverbZone(const glm::vec3* centre, float minDistance, float maxDistance) = 0;

    virtual SoundResult SetListener(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& forward,
                                    const glm::vec3& up) = 0;

    // Once per frame: refills the streams, retires finished voices and follows the listener
    // into or out of the reverb zone.
    virtual SoundResult Update() = 0;
};

}  // namespace Vantor
