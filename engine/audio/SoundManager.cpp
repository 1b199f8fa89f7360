/*
 * Loads sound files into a cache keyed by path and starts their voices behind a low-pass and a
 * high-pass filter. Device() opens the device on first need; helpers such as StartChannel use the
 * `device` pointer directly, so they may run only after that. A request finds or creates its
 * entry, starts a channel and sets its volume scaled by the music or effects volume. Asked music
 * volumes are kept by channel id, so a later change of the music volume can be worked out again
 * from them.
 */
#include "SoundManager.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Logging.h"

namespace Vantor {

namespace {

// A music channel list longer than this is swept of channels that stopped sounding.
constexpr std::size_t MUSIC_CHANNELS_BEFORE_SWEEP = 64;

// Stands in when the app has installed no device: every call succeeds and nothing sounds.
class SilentSoundDevice : public SoundDevice {
public:
    bool IsAudible() const override { return false; }
    SoundResult CreateSound(const std::string&, bool, Sound& sound) override { return sound = {}, SOUND_OK; }
    SoundResult Play(Sound, bool, Channel& channel) override { return channel = {}, SOUND_OK; }
    SoundResult Stop(Channel) override { return SOUND_OK; }
    SoundResult SetPaused(Channel, bool) override { return SOUND_OK; }
    SoundResult SetVolume(Channel, float) override { return SOUND_OK; }
    SoundResult Set3DAttributes(Channel, const glm::vec3*, const glm::vec3*) override { return SOUND_OK; }
    SoundResult Set3DMinMaxDistance(Channel, float, float) override { return SOUND_OK; }
    SoundResult IsPlaying(Channel, bool& playing) override { return playing = false, SOUND_OK; }
    SoundResult CreateFilter(FilterType, float, Filter& filter) override { return filter = {}, SOUND_OK; }
    SoundResult AddFilter(Channel, Filter, int) override { return SOUND_OK; }
    SoundResult SetReverbProperties(const ReverbProperties&) override { return SOUND_OK; }
    SoundResult SetReverbZone(const glm::vec3*, float, float) override { return SOUND_OK; }
    SoundResult SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&, const glm::vec3&) override {
        return SOUND_OK;
    }
    SoundResult Update() override { return SOUND_OK; }
};

}  // namespace

std::function<std::unique_ptr<SoundDevice>()> SoundManager::deviceFactory;

void CheckResult(std::int32_t result) {
    if (result != SOUND_OK) std::cout << "FMOD error: " << result << SoundResultText(result) << std::endl;
}

SoundManager& SoundManager::Instance() {
    static SoundManager manager;
    return manager;
}

SoundDevice& SoundManager::Device() {
    if (!device) OpenDevice();
    return *device;
}

void SoundManager::OpenDevice() {
    if (deviceFactory) device = deviceFactory();
    // Also covers a factory that returns null, so `device` is set from here on and Device() can
    // dereference it.
    if (!device) device = std::make_unique<SilentSoundDevice>();
    CheckResult(device->CreateFilter(FilterType::LowPass, FILTER_CUTOFF_HZ, lowPassFilter));
    CheckResult(device->CreateFilter(FilterType::HighPass, FILTER_CUTOFF_HZ, highPassFilter));
    CheckResult(device->SetReverbProperties(CAVE_REVERB));
    // Hands over a zone that PlaceReverb stored before the device was open, or the default one
    // without a centre.
    ApplyReverbZone();
}

void SoundManager::ApplyReverbZone() {
    CheckResult(device->SetReverbZone(reverbZone.placed ? &reverbZone.centre : nullptr, reverbZone.minDistance,
                                      reverbZone.maxDistance));
}

// Needs an open device. Only the result of the play decides success; the filters are added to the
// channel that play has just filled in, so they cannot come first.
SoundResult SoundManager::StartChannel(SoundEntry& entry, bool paused, Channel& channel) {
    const SoundResult result = device->Play(entry.sound, paused, channel);
    if (result != SOUND_OK) return result;
    device->Set3DAttributes(channel, nullptr, nullptr);
    device->AddFilter(channel, lowPassFilter, 0);
    device->AddFilter(channel, highPassFilter, 0);
    return result;
}

// On a hit, volume and looping are ignored: a path first read as a loop stays a loop when
// AudioSystem::StartLevel asks for it with no loop. The reference stays valid as other sounds are
// added, since map insertions do not move elements.
SoundEntry& SoundManager::GetSound(const std::string& path, float volume, bool looping) {
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    return CreateEntry(path, volume, looping, true);
}

// The entry is built in a local and copied into the cache at the end, so its channel, result and
// flags must be final before the emplace.
SoundEntry& SoundManager::CreateEntry(const std::string& path, float volume, bool looping, bool pausedVoice) {
    SoundDevice& device = Device();
    SoundEntry entry;
    entry.system = &device;
    entry.looping = looping;
    entry.volume = volume;
    entry.result = device.CreateSound(path, looping, entry.sound);
    CheckResult(entry.result);
    // A sound that did not load stays cached without a channel: it is reported once, naming
    // the file, and later requests for it play nothing.
    if (entry.result != SOUND_OK) {
        std::cerr << "Sound: \"" << path << "\" could not be loaded (" << SoundResultText(entry.result)
                  << "); it stays silent\n";
        return cache.emplace(path, entry).first->second;
    }
    if (pausedVoice) {
        entry.result = StartChannel(entry, true, entry.channel);
        CheckResult(entry.result);
        ReportNoVoice(path, entry.result);
    }
    // With no voice for the paused play there is none for the loop either.
    if (looping && entry.result != SOUND_ERR_CHANNEL_ALLOC) {
        // Nothing else can reach the paused first channel once the loop has its own: its
        // voice goes back instead of being held for the rest of the run.
        if (entry.channel.id != 0) device.Stop(entry.channel);
        // Set for the loop but not for the paused first play, so PauseEntry passes over an entry
        // that has only been prepared.
        entry.isPlaying = true;
        entry.result = StartChannel(entry, false, entry.channel);
        ReportNoVoice(path, entry.result);
        if (entry.result == SOUND_OK) entry.result = SetChannelVolume(entry.channel, volume, SoundMix::Music);
    }
    return cache.emplace(path, entry).first->second;
}

void SoundManager::ReportNoVoice(const std::string& path, std::int32_t result) {
    // The path is inserted only when the result is a missing voice, so other errors do not use up
    // the file's one warning.
    if (result != SOUND_ERR_CHANNEL_ALLOC || !noVoiceReported.insert(path).second) return;
    Log(LogLevel::Warning, "Sound",
        "\"" + path + "\" could not start: every voice is taken by a sound that is playing or paused; it stays silent");
}

// Works on a copy because StartChannel takes a changeable entry; the new channel goes to the
// caller and the cached entry keeps its own.
Channel SoundManager::StartOwnVoice(const SoundEntry& entry, float volume) {
    SoundEntry voice = entry;
    Channel channel;
    SoundResult result = StartChannel(voice, true, channel);
    if (result == SOUND_OK) result = SetChannelVolume(channel, volume, entry.looping ? SoundMix::Music : SoundMix::Effects);
    CheckResult(result);
    return result == SOUND_OK ? channel : Channel{};
}

void SoundManager::PlayOneShot(const std::string& path, float volume) {
    PlayThroughEntry(path, ONE_SHOT_CREATE_VOLUME, volume, SoundMix::Effects);
}

void SoundManager::PlayEntry(const std::string& path, float createVolume, float volume) {
    PlayThroughEntry(path, createVolume, volume, SoundMix::Music);
}

void SoundManager::PlayThroughEntry(const std::string& path, float createVolume, float volume, SoundMix mix) {
    // Played at once, the entry needs no paused voice of its own: that voice would never
    // sound, and every file played this way would hold one for the rest of the run.
    const auto found = cache.find(path);
    // The create volume is only stored in a new entry; what is heard is `volume`, set after the
    // start. A one-shot at 0.8 is therefore played at 0.8 times the effects volume, not at 0.3.
    SoundEntry& entry = found != cache.end() ? found->second : CreateEntry(path, createVolume, false, false);
    if (entry.sound.id == 0) return;
    entry.isPlaying = true;
    // Replaces the entry's channel without stopping the earlier one, so plays of the same file can
    // overlap and PauseEntry reaches the latest.
    entry.result = StartChannel(entry, false, entry.channel);
    ReportNoVoice(path, entry.result);
    if (entry.result == SOUND_OK) entry.result = SetChannelVolume(entry.channel, volume, mix);
}

SoundResult SoundManager::SetChannelVolume(Channel channel, float volume, SoundMix mix) {
    if (mix == SoundMix::Music) {
        // The sweep runs only when a new id would join 64 or more remembered ones; an id already
        // known just has its volume overwritten. The list can still grow past 64 if all of them
        // are sounding.
        if (askedMusicVolumes.size() >= MUSIC_CHANNELS_BEFORE_SWEEP && !askedMusicVolumes.contains(channel.id))
            ForgetSilentChannels();
        askedMusicVolumes[channel.id] = volume;
    }
    return Device().SetVolume(channel, volume * MixVolume(mix));
}

void SoundManager::SetMixVolume(SoundMix mix, float volume) {
    // `mix` is used as an array index, so it must be Music or Effects; Count only gives the
    // array's size. A volume of 1.5 is stored as 1.
    mixVolumes[static_cast<std::size_t>(mix)] = std::clamp(volume, 0.f, 1.f);
    // With no device yet, the stored value is enough: SetChannelVolume reads it when a channel
    // starts.
    if (mix != SoundMix::Music || !device) return;
    ForgetSilentChannels();
    // Scales the asked volume, not the current one, so silence can be undone: asked 0.8 gives 0 at
    // mix 0 and 0.4 again at mix 0.5.
    for (const auto& [id, asked] : askedMusicVolumes) device->SetVolume(Channel{id}, asked * MixVolume(mix));
}

// A paused loop (the window lost the focus) still counts as sounding: it resumes later.
void SoundManager::ForgetSilentChannels() {
    if (!device) return;
    std::erase_if(askedMusicVolumes, [this](const auto& asked) {
        bool playing = false;
        // Only a failing call drops the channel; the `playing` flag is there because the call
        // needs it and is not looked at.
        return device->IsPlaying(Channel{asked.first}, playing) != SOUND_OK;
    });
}

bool SoundManager::Reload(const std::string& path) {
    const auto found = cache.find(path);
    if (found == cache.end() || !device) return false;
    SoundEntry& entry = found->second;
    Sound fresh;
    // Loaded into a local first, so a failure leaves the entry and whatever it is playing
    // untouched.
    const SoundResult result = device->CreateSound(path, entry.looping, fresh);
    if (result != SOUND_OK) {
        std::cerr << "Sound: \"" << path << "\" changed on disk and could not be loaded (" << SoundResultText(result)
                  << "); the old sound stays\n";
        return false;
    }
    bool sounding = false;
    const bool restart = entry.looping && entry.isPlaying && device->IsPlaying(entry.channel, sounding) == SOUND_OK && sounding;
    // Must come before the restart, which overwrites entry.channel: the old loop would play on
    // with no handle left in the entry to stop it.
    if (restart) device->Stop(entry.channel);
    entry.sound = fresh;
    // Clears the error of an earlier failed load, so a file that was missing at first can be
    // played once it loads here.
    entry.result = SOUND_OK;
    if (restart) {
        entry.result = StartChannel(entry, false, entry.channel);
        if (entry.result == SOUND_OK) entry.result = SetChannelVolume(entry.channel, entry.volume, SoundMix::Music);
    }
    // True means the new sound is in the entry, even if the loop could not restart; that failure
    // is left in entry.result.
    return true;
}

void SoundManager::PauseEntry(const std::string& path) {
    const auto found = cache.find(path);
    // `isPlaying` is set only after the entry's creation has opened the device, so `device` needs
    // no check below. It tells that a play was requested, not that the sound is still heard.
    if (found == cache.end() || !found->second.isPlaying) return;
    CheckResult(device->SetPaused(found->second.channel, true));
}

void SoundManager::PlaceReverb(const glm::vec3& centre, float minDistance, float maxDistance) {
    reverbZone = {true, centre, minDistance, maxDistance};
    if (device) ApplyReverbZone();
}

void SoundManager::Update() {
    // Nothing plays before the device is open.
    if (!device) return;
    const SoundResult result = device->Update();
    // Overwrites the result of each entry's last load or play, so that result has to be read
    // before the next Update.
    for (auto& cached : cache) cached.second.result = result;
    CheckResult(result);
}

void PlaySoundOnce(const std::string& path, float volume) { SoundManager::Instance().PlayOneShot(path, volume); }

}  // namespace Vantor
