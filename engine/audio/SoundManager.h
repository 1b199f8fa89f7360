#pragma once
// The process-wide owner of the sound device, its two filters, the reverb zone and the cache
// of sounds keyed by the exact path string. Every sound of the game is played through it.
//
// Two player volumes scale what is asked: music on looping sounds (music and ambience) and
// on sounds played through their entry (PlayEntry), effects on one-shots. A channel's
// volume is always set through SetChannelVolume, which remembers what was asked for a
// music channel, so a change of the music volume reaches the music already playing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/SoundDevice.h"

namespace Vantor {

// One cached sound. Callers get a reference to the cached entry and either play through it
// (its channel is then replaced) or copy it first and play through the copy.
struct SoundEntry {
    bool isPlaying = false;
    SoundDevice* system = nullptr;
    std::int32_t result = SOUND_OK;
    Sound sound;
    Channel channel;
    bool looping = false;
    float volume = 0.f;
};

// Prints "FMOD error: " followed directly by the code and its description for anything but
// SOUND_OK; processing always continues.
void CheckResult(std::int32_t result);

// Which player volume scales a channel.
enum class SoundMix { Music, Effects, Count };

class SoundManager {
public:
    static constexpr float FILTER_CUTOFF_HZ = 1200.f;
    static constexpr float INITIAL_REVERB_MAX_DISTANCE = 10000.f;
    static constexpr float ONE_SHOT_CREATE_VOLUME = 0.3f;
    inline static const std::string BASE_PATH = "Resources/Sounds/";

    // Created on first use. Its device, the one `deviceFactory` makes (a silent one when
    // unset), is opened by the first call that needs it: a sound, or `Device()` itself.
    static SoundManager& Instance();
    // Set by the app before the device is opened; tests set their own.
    static std::function<std::unique_ptr<SoundDevice>()> deviceFactory;

    // The cached entry for the path, created on the first request. Volume and looping only
    // matter on that first request.
    SoundEntry& GetSound(const std::string& path, float volume, bool looping);
    // A one-shot effect: the entry with create volume 0.3 and no loop, played through the
    // entry at `volume`. The results of the play and volume calls go to the entry.
    void PlayOneShot(const std::string& path, float volume);
    // A sound played through its entry (music, say): created at `createVolume` on the first
    // request, played at `volume`; the entry keeps the channel, so PauseEntry can stop it.
    // An entry first made here holds no paused voice. With no voice to take, the file is
    // named on standard error (once) and nothing sounds.
    void PlayEntry(const std::string& path, float createVolume, float volume);
    // Loads the cached sound at `path` again, for a file changed on disk, and puts it in the
    // entry: later plays use it. A loop that is playing restarts from the beginning with the
    // new sound (a loop would otherwise keep its old sound for ever); one-shots already
    // sounding finish with the old one, whose data the device keeps until it closes. False,
    // with a message naming the file on standard error, when the file does not load: the old
    // sound stays. False without a message when the path was never loaded.
    bool Reload(const std::string& path);
    // Plays the entry's sound on a channel of its own, paused, at `volume`: a second emitter of
    // the same file gets its own voice so that each can be placed where its entity is. The
    // caller owns the channel and stops it. Id 0 when the voice could not start (reported).
    Channel StartOwnVoice(const SoundEntry& entry, float volume);
    // Pauses the channel the path's entry last played on; nothing when it never played.
    void PauseEntry(const std::string& path);
    // Places the reverb zone: full within `minDistance` of the centre, none beyond `maxDistance`.
    // Before the device is open the zone is kept and given to the device when it opens.
    void PlaceReverb(const glm::vec3& centre, float minDistance, float maxDistance);
    // Refills the streams once for the frame and stores the result in every entry; does
    // nothing before the device is open.
    void Update();

    // The player volume of `mix`, 0 (silent) to 1 (as asked); values outside are clamped.
    // A music change applies at once to every music channel still sounding; an effects change
    // applies from the next one-shot (one-shots are short).
    void SetMixVolume(SoundMix mix, float volume);
    float MixVolume(SoundMix mix) const { return mixVolumes[static_cast<std::size_t>(mix)]; }
    // Sets the channel's volume to `volume` scaled by the player volume of `mix`; the result
    // of the device's call. Music channels remember `volume` for later changes of the mix.
    SoundResult SetChannelVolume(Channel channel, float volume, SoundMix mix);

    // The device, opened (with both filters and the cave reverb) on the first call.
    SoundDevice& Device();
    bool DeviceOpen() const { return device != nullptr; }
    const std::map<std::string, SoundEntry>& Cache() const { return cache; }

    Filter lowPassFilter;
    Filter highPassFilter;

private:
    SoundManager() = default;
    void OpenDevice();
    void ApplyReverbZone();
    void PlayThroughEntry(const std::string& path, float createVolume, float volume, SoundMix mix);
    // Forgets the asked volumes of music channels that no longer sound.
    void ForgetSilentChannels();
    // Makes and caches the entry. `pausedVoice`: the sound is first played paused on a voice
    // the entry keeps (an emitter's copy unpauses it); a loop then starts on a voice of its own.
    SoundEntry& CreateEntry(const std::string& path, float volume, bool looping, bool pausedVoice);
    // A sound that found no voice is named on standard error, once per file, so a sound
    // requested every frame does not flood the terminal.
    void ReportNoVoice(const std::string& path, std::int32_t result);
    // Plays the entry's sound on a new channel with both filters, low-pass first.
    SoundResult StartChannel(SoundEntry& entry, bool paused, Channel& channel);

    // Until placed, the zone has no centre and reaches INITIAL_REVERB_MAX_DISTANCE.
    struct ReverbZone {
        bool placed = false;
        glm::vec3 centre{0.f};
        float minDistance = 0.f;
        float maxDistance = INITIAL_REVERB_MAX_DISTANCE;
    };

    std::unique_ptr<SoundDevice> device;
    ReverbZone reverbZone;
    std::map<std::string, SoundEntry> cache;
    std::array<float, static_cast<std::size_t>(SoundMix::Count)> mixVolumes{1.f, 1.f};
    // Music channel id -> the volume asked for it before the mix.
    std::map<std::uint32_t, float> askedMusicVolumes;
    std::set<std::string> noVoiceReported;
};

// The one-shot play form with the signature gameplay's sound requests are sunk into.
void PlaySoundOnce(const std::string& path, float volume);

}  // namespace Vantor
