#pragma once
// The sound device over OpenAL Soft with EFX: 64 voices, OGG streams refilled every frame,
// the linear clamped distance model, per-channel low-pass / high-pass filtering, one reverb
// zone and the listener. When no device opens it prints one message and stays silent.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/SoundDevice.h"
#include "platform/SoundDecoder.h"

namespace Vantor {

struct SoundDeviceOptions {
    // Render into memory through ALC_SOFT_loopback instead of a sound card (tests).
    bool loopback = false;
    int loopbackSampleRate = 44100;
    // Sound files must lie under this folder.
    std::string root = "Resources/";
};

class OpenAlSoundDevice : public SoundDevice {
public:
    static constexpr int VOICE_COUNT = 64;
    static constexpr int STREAM_BUFFERS = 4;
    static constexpr int STREAM_CHUNK_FRAMES = 4096;
    static constexpr float MAX_CHANNEL_VOLUME = 10.f;

    explicit OpenAlSoundDevice(SoundDeviceOptions options = {});
    ~OpenAlSoundDevice() override;
    OpenAlSoundDevice(const OpenAlSoundDevice&) = delete;
    OpenAlSoundDevice& operator=(const OpenAlSoundDevice&) = delete;

    bool IsAudible() const override { return context != nullptr; }

    SoundResult CreateSound(const std::string& path, bool looping, Sound& sound) override;
    SoundResult Play(Sound sound, bool paused, Channel& channel) override;
    SoundResult Stop(Channel channel) override;
    SoundResult SetPaused(Channel channel, bool paused) override;
    SoundResult SetVolume(Channel channel, float volume) override;
    SoundResult Set3DAttributes(Channel channel, const glm::vec3* position, const glm::vec3* velocity) override;
    SoundResult Set3DMinMaxDistance(Channel channel, float minDistance, float maxDistance) override;
    SoundResult IsPlaying(Channel channel, bool& playing) override;
    SoundResult CreateFilter(FilterType type, float cutoffHz, Filter& filter) override;
    SoundResult AddFilter(Channel channel, Filter filter, int index) override;
    SoundResult SetReverbProperties(const ReverbProperties& properties) override;
    SoundResult SetReverbZone(const glm::vec3* centre, float minDistance, float maxDistance) override;
    SoundResult SetListener(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& forward,
                            const glm::vec3& up) override;
    SoundResult Update() override;

    // Loopback only: mixes `frames` stereo frames of 32-bit floats into `out`.
    void RenderLoopback(float* out, int frames);
    int SampleRate() const { return sampleRate; }
    // The reverb's current send level, 0 outside the zone to 1 inside its minimum distance.
    float ReverbSend() const { return reverbSend; }

private:
    enum class VoiceState { Free, Paused, Playing, Finished };
    struct FilterSettings {
        FilterType type;
        float cutoffHz;
    };
    struct LoadedSound {
        SoundData data;
        bool looping = false;
        ALuint buffer = 0;  // whole-file buffer of a WAV
    };
    struct Voice {
        ALuint source = 0;
        ALuint directFilter = 0;
        std::array<ALuint, STREAM_BUFFERS> buffers{};
        std::uint32_t generation = 0;
        VoiceState state = VoiceState::Free;
        LoadedSound* sound = nullptr;
        std::uint64_t finishedOrder = 0;
        OggStream stream;
        bool streamEnded = false;
        bool corrupt = false;
        bool corruptReported = false;
        std::array<std::uint32_t, 2> chain{};
        int chainLength = 0;
    };

    bool OpenDevice(const SoundDeviceOptions& options);
    void SetUpEffects();
    void CloseDevice();
    Voice* Find(Channel channel);
    Voice* TakeVoice();
    void ResetVoice(Voice& voice);
    SoundResult StartVoice(Voice& voice, LoadedSound& sound, bool paused);
    // Decodes the next chunk into `buffer`; false at the end of a one-shot stream or on bad data.
    bool FillBuffer(Voice& voice, ALuint buffer);
    SoundResult UpdateVoice(Voice& voice);
    void FinishVoice(Voice& voice);
    void ApplyChain(Voice& voice);
    bool PathAllowed(const std::string& path) const;
    void UpdateReverbSend();

    SoundDeviceOptions options;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool efx = false;
    int sampleRate = 0;
    std::vector<std::unique_ptr<LoadedSound>> sounds;
    std::array<Voice, VOICE_COUNT> voices;
    std::vector<FilterSettings> filters;
    std::vector<std::int16_t> chunk;
    std::uint64_t finishCount = 0;
    ALuint reverbEffect = 0;
    ALuint reverbSlot = 0;
    glm::vec3 reverbCentre{0.f};
    float reverbMin = 0.f;
    float reverbMax = 10000.f;
    float reverbSend = 1.f;
    glm::vec3 listenerPosition{0.f};
};

}  // namespace Vantor
