#pragma once
// Hearing what is mixed: the sound manager on an OpenAL Soft loopback device, rendered into
// memory a frame at a time with the audio update between frames, as the game runs it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "platform/OpenAlSoundDevice.h"

namespace Vantor::Testing {

inline const std::string AUDIO_DATA = "tests/data/audio/";

// Makes the sound manager's device a loopback one that accepts files under `root`.
inline OpenAlSoundDevice& UseLoopbackDevice(const std::string& root = AUDIO_DATA) {
    static OpenAlSoundDevice* made = nullptr;
    SoundManager::deviceFactory = [root] {
        auto device = std::make_unique<OpenAlSoundDevice>(SoundDeviceOptions{.loopback = true, .root = root});
        made = device.get();
        return device;
    };
    SoundManager::Instance().Device();
    return *made;
}

// Interleaved stereo samples.
struct Mixed {
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / 2; }
    // Root mean square of one channel (0 left, 1 right) over frames [from, to).
    float Rms(int channel, std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        to = std::min(to, Frames());
        if (from >= to) return 0.f;
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += double(samples[i * 2 + channel]) * samples[i * 2 + channel];
        return static_cast<float>(std::sqrt(sum / double(to - from)));
    }
    float Rms() const { return std::sqrt((Rms(0) * Rms(0) + Rms(1) * Rms(1)) / 2.f); }
};

// Below this a mix counts as silence; the test tone through the filters sounds far above it.
constexpr float SILENCE = 1e-4f;
constexpr float SOUNDING = 0.01f;

// Moves the reverb zone out of reach, so a sound's end is not hidden in the cave's tail.
inline void MoveReverbAway() {
    SoundManager::Instance().PlaceReverb({1e6f, 0.f, 0.f}, 0.f, 1.f);
}

// Renders `seconds` in 1/60 s frames, running `eachFrame` (the audio update by default)
// before each frame is mixed.
template <typename Step>
Mixed Render(OpenAlSoundDevice& device, float seconds, Step eachFrame) {
    const int frameLength = device.SampleRate() / 60;
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    Mixed mixed;
    mixed.samples.resize(static_cast<std::size_t>(frameLength) * frames * 2);
    for (int f = 0; f < frames; ++f) {
        eachFrame();
        device.RenderLoopback(mixed.samples.data() + static_cast<std::size_t>(f) * frameLength * 2, frameLength);
    }
    return mixed;
}

inline Mixed Render(OpenAlSoundDevice& device, float seconds) {
    return Render(device, seconds, [] { SoundManager::Instance().Update(); });
}

}  // namespace Vantor::Testing
