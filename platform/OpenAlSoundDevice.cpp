/*
 * Plays sounds through OpenAL on a fixed set of voices, and runs silent when no device can be had.
 * CreateSound loads a file, Play starts it on a voice and hands out a Channel, and the channel
 * methods find that voice again through Find. Update has to be called regularly: it refills
 * streamed voices, notices those that ended and fades the reverb with the listener's distance.
 * Without a context the playback methods return SOUND_OK and do nothing, so callers need no silent
 * path of their own.
 */
#include "OpenAlSoundDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include <glm/geometric.hpp>

namespace Vantor {

namespace {

// A Channel id holds the voice's number, counted from 1, in its low 8 bits and the voice's
// generation in the 24 bits above. The number of voices therefore has to stay at or below 255.
constexpr std::uint32_t VOICE_INDEX_BITS = 8;
constexpr std::uint32_t VOICE_INDEX_MASK = (1u << VOICE_INDEX_BITS) - 1;
constexpr std::uint32_t GENERATION_MASK = (1u << (32 - VOICE_INDEX_BITS)) - 1;
constexpr float DEFAULT_MIN_DISTANCE = 1.f;
constexpr float DEFAULT_MAX_DISTANCE = 10000.f;
// One send per source is enough, as the voices share a single reverb slot.
constexpr int MAX_AUXILIARY_SENDS = 1;
// EFX filters are shelves at fixed frequencies instead of cutoffs; a cutoff becomes the gain
// a 12 dB per octave slope from it reaches at the shelf's frequency.
constexpr float EFX_LOWPASS_REFERENCE_HZ = 5000.f;
constexpr float EFX_HIGHPASS_REFERENCE_HZ = 250.f;
constexpr float MIX_PERCENT_EVEN = 50.f;

// The engine's frame is left-handed, OpenAL's right-handed: z turns round.
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// The divisor is 20 because this is an amplitude: -20 dB gives 0.1 and -6 dB about 0.5.
float DbToGain(float db) { return std::pow(10.f, db / 20.f); }

// Squaring the ratio gives the 12 dB per octave: one octave is a ratio of 0.5, which becomes 0.25,
// about -12 dB.
float ShelfGain(float ratio) { return std::clamp(ratio * ratio, AL_LOWPASS_MIN_GAINHF, 1.f); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// alGetError also clears the error it returns, so a result covers the AL calls made since the
// previous check.
SoundResult AlResult() { return alGetError() == AL_NO_ERROR ? SOUND_OK : SOUND_ERR_OUTPUT; }

}  // namespace

OpenAlSoundDevice::OpenAlSoundDevice(SoundDeviceOptions chosen) : options(std::move(chosen)) {
    if (!OpenDevice(options)) {
        std::cerr << "Sound: no sound device could be opened; the game runs silent\n";
        // Opening may have failed halfway, with a device but no usable context; whatever was
        // opened is released here.
        CloseDevice();
        return;
    }
    // Room for one chunk in stereo; mono fills half of it. The voices can share it because
    // alBufferData copies the samples out.
    chunk.resize(static_cast<std::size_t>(STREAM_CHUNK_FRAMES) * 2);
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    for (Voice& voice : voices) {
        alGenSources(1, &voice.source);
        alGenBuffers(STREAM_BUFFERS, voice.buffers.data());
        if (efx) alGenFilters(1, &voice.directFilter);
        // OpenAL caps a source's gain at 1 by default, so the cap is raised to let SetVolume go up
        // to MAX_CHANNEL_VOLUME.
        alSourcef(voice.source, AL_MAX_GAIN, MAX_CHANNEL_VOLUME);
    }
    if (AlResult() != SOUND_OK) {
        std::cerr << "Sound: the sound device could not make its " << VOICE_COUNT << " voices; the game runs silent\n";
        CloseDevice();
        return;
    }
    SetUpEffects();
}

OpenAlSoundDevice::~OpenAlSoundDevice() { CloseDevice(); }

bool OpenAlSoundDevice::OpenDevice(const SoundDeviceOptions& chosen) {
    std::vector<ALCint> attributes{ALC_MAX_AUXILIARY_SENDS, MAX_AUXILIARY_SENDS, ALC_MONO_SOURCES, VOICE_COUNT,
                                   ALC_STEREO_SOURCES, VOICE_COUNT};
    if (chosen.loopback) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        sampleRate = chosen.loopbackSampleRate;
        // Plain stereo panning with no limiter, so what is mixed is what the voices add up to.
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                             ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) return false;
    // The attribute list is read up to a 0, so nothing may be appended after this.
    attributes.push_back(0);
    context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) return false;
    // A real device settles its own mixing rate, which is read back; in loopback the chosen rate
    // was stored above.
    if (!chosen.loopback) alcGetIntegerv(device, ALC_FREQUENCY, 1, &sampleRate);
    efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
    if (!efx) std::cerr << "Sound: the device has no EFX; sounds play without filters and reverb\n";
    // Drops an error left over from opening, so that the constructor's AlResult judges its own
    // calls.
    alGetError();
    return true;
}

void OpenAlSoundDevice::SetUpEffects() {
    if (!efx) return;
    alGenEffects(1, &reverbEffect);
    alEffecti(reverbEffect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alGenAuxiliaryEffectSlots(1, &reverbSlot);
    if (AlResult() != SOUND_OK) {
        std::cerr << "Sound: the reverb could not be made; sounds play without it\n";
        // Slot 0 stands for no reverb: the reverb methods skip their AL calls, and ApplyChain
        // connects the send to nothing.
        reverbSlot = 0;
    }
}

// Releases everything in order of use: sources let go of their buffers before these are deleted,
// the slot goes before its effect, and the context before the device. Both pointers end up null,
// so the destructor can call this again after a failed construction.
void OpenAlSoundDevice::CloseDevice() {
    if (context) {
        for (Voice& voice : voices) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            voice.stream.Close();
            alDeleteSources(1, &voice.source);
            alDeleteBuffers(STREAM_BUFFERS, voice.buffers.data());
            if (voice.directFilter) alDeleteFilters(1, &voice.directFilter);
        }
        for (auto& sound : sounds)
            if (sound->buffer) alDeleteBuffers(1, &sound->buffer);
        if (reverbSlot) alDeleteAuxiliaryEffectSlots(1, &reverbSlot);
        if (reverbEffect) alDeleteEffects(1, &reverbEffect);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

bool OpenAlSoundDevice::PathAllowed(const std::string& path) const {
    std::string plain = path;
    std::replace(plain.begin(), plain.end(), '\\', '/');
    // The path must begin with the root. Backslashes were turned into slashes first, so the root
    // has to be written with slashes to match.
    if (plain.rfind(options.root, 0) != 0) return false;
    std::size_t start = 0;
    while (start <= plain.size()) {
        const std::size_t end = std::min(plain.find('/', start), plain.size());
        // Compares whole path parts, so "a/../b" is refused while "a/b..c" passes. After the last
        // part `start` lies beyond the length and the loop ends.
        if (plain.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

SoundResult OpenAlSoundDevice::CreateSound(const std::string& path, bool looping, Sound& sound) {
    sound = {};
    // In silent mode the sound keeps id 0. Play tests the context before the id, so it accepts
    // such a sound.
    if (!context) return SOUND_OK;
    if (!PathAllowed(path)) return SOUND_ERR_FILE_OUTSIDE;
    std::string plain = path;
    std::replace(plain.begin(), plain.end(), '\\', '/');
    auto loaded = std::make_unique<LoadedSound>();
    loaded->looping = looping;
    if (SoundResult result = LoadSoundFile(plain, loaded->data); result != SOUND_OK) return result;
    if (!loaded->data.streamed) {
        const SoundData& data = loaded->data;
        alGenBuffers(1, &loaded->buffer);
        alBufferData(loaded->buffer, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.samples.data(),
                     static_cast<ALsizei>(data.samples.size() * sizeof(std::int16_t)), data.sampleRate);
        if (SoundResult result = AlResult(); result != SOUND_OK) {
            alDeleteBuffers(1, &loaded->buffer);
            return result;
        }
    }
    sounds.push_back(std::move(loaded));
    // The id is the position plus 1, which leaves 0 for no sound. Entries are not removed while
    // the device lives, so an id stays good.
    sound.id = static_cast<std::uint32_t>(sounds.size());
    return SOUND_OK;
}

OpenAlSoundDevice::Voice* OpenAlSoundDevice::Find(Channel channel) {
    const std::uint32_t index = (channel.id & VOICE_INDEX_MASK);
    if (index == 0 || index > VOICE_COUNT) return nullptr;
    Voice& voice = voices[index - 1];
    // A Channel kept after its voice was given to another sound carries an older generation and
    // finds nothing, so it cannot stop or change the new sound. A finished voice is still found
    // until it is reused.
    if ((channel.id >> VOICE_INDEX_BITS) != voice.generation || voice.state == VoiceState::Free) return nullptr;
    return &voice;
}

// A free voice first; otherwise the one that finished longest ago, whatever the new sound is.
// Playing and paused voices are never taken: a loop that is playing never finishes, so it keeps
// its voice until it is stopped.
OpenAlSoundDevice::Voice* OpenAlSoundDevice::TakeVoice() {
    Voice* oldest = nullptr;
    for (Voice& voice : voices) {
        if (voice.state == VoiceState::Free) return &voice;
        if (voice.state == VoiceState::Finished && (!oldest || voice.finishedOrder < oldest->finishedOrder))
            oldest = &voice;
    }
    return oldest;
}

void OpenAlSoundDevice::ResetVoice(Voice& voice) {
    alSourceStop(voice.source);
    // Buffer 0 detaches a single buffer and a whole stream queue alike. It is valid only on a
    // stopped source, hence the stop before it.
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.stream.Close();
    voice.streamEnded = false;
    voice.corrupt = false;
    voice.corruptReported = false;
    voice.chainLength = 0;
    const ALuint source = voice.source;
    // Position 0 relative to the listener means no distance and no direction, so a sound plays
    // flat until Set3DAttributes places it.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSource3f(source, AL_VELOCITY, 0.f, 0.f, 0.f);
    alSourcef(source, AL_GAIN, 1.f);
    alSourcef(source, AL_REFERENCE_DISTANCE, DEFAULT_MIN_DISTANCE);
    alSourcef(source, AL_MAX_DISTANCE, DEFAULT_MAX_DISTANCE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
    // The reverb send fades with distance as the direct sound does: a source beyond its
    // maximum distance is not heard in the cave either.
    if (efx) alSourcef(source, AL_ROOM_ROLLOFF_FACTOR, 1.f);
    alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_AUTO_SOFT);
    // The chain is empty by now, so this removes the filters of the voice's previous sound and
    // connects its reverb send.
    ApplyChain(voice);
}

SoundResult OpenAlSoundDevice::Play(Sound sound, bool paused, Channel& channel) {
    channel = {};
    if (!context) return SOUND_OK;
    if (sound.id == 0 || sound.id > sounds.size()) return SOUND_ERR_INVALID_HANDLE;
    LoadedSound& loaded = *sounds[sound.id - 1];
    Voice* voice = TakeVoice();
    if (!voice) return SOUND_ERR_CHANNEL_ALLOC;
    ResetVoice(*voice);
    // The new generation makes Channels of the voice's previous sound invalid. After the 24 bits
    // wrap round, 0 is skipped.
    voice->generation = (voice->generation + 1) & GENERATION_MASK;
    if (voice->generation == 0) voice->generation = 1;
    const SoundResult result = StartVoice(*voice, loaded, paused);
    if (result != SOUND_OK) {
        // A failed start may leave buffers queued or a stream open, so the voice is cleaned out
        // before it counts as free.
        ResetVoice(*voice);
        voice->state = VoiceState::Free;
        return result;
    }
    // The third voice in generation 5 gives 5 * 256 + 3 = 1283.
    channel.id = (voice->generation << VOICE_INDEX_BITS) | static_cast<std::uint32_t>(voice - voices.data() + 1);
    return SOUND_OK;
}

SoundResult OpenAlSoundDevice::StartVoice(Voice& voice, LoadedSound& sound, bool paused) {
    // The voice keeps this address. Sounds are held by pointer, so it stays valid when the list
    // grows.
    voice.sound = &sound;
    if (sound.data.streamed) {
        if (SoundResult result = voice.stream.Open(sound.data); result != SOUND_OK) return result;
        // A stream loops by rewinding its decoder in FillBuffer; AL looping would repeat just the
        // queued chunks.
        alSourcei(voice.source, AL_LOOPING, AL_FALSE);
        int queued = 0;
        for (ALuint buffer : voice.buffers) {
            // A short file may end before all the buffers are filled; the voice then starts with
            // those it has. Only a stream without a single chunk is refused.
            if (!FillBuffer(voice, buffer)) break;
            alSourceQueueBuffers(voice.source, 1, &buffer);
            ++queued;
        }
        if (queued == 0) return SOUND_ERR_FILE_BAD;
    } else {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
        alSourcei(voice.source, AL_LOOPING, sound.looping ? AL_TRUE : AL_FALSE);
    }
    if (!paused) alSourcePlay(voice.source);
    voice.state = paused ? VoiceState::Paused : VoiceState::Playing;
    return AlResult();
}

// Decodes the next chunk into `buffer`. False means there was nothing to put in it, and the caller
// must not queue it. Once the stream has ended, later calls fail without reading.
bool OpenAlSoundDevice::FillBuffer(Voice& voice, ALuint buffer) {
    if (voice.streamEnded) return false;
    const SoundData& data = voice.sound->data;
    long frames = voice.stream.Read(chunk.data(), STREAM_CHUNK_FRAMES);
    // Zero frames is the end of the file. A looping sound rewinds and reads once more; if that
    // gives nothing either, the stream ends, so an empty file cannot loop here for ever.
    if (frames == 0 && voice.sound->looping && voice.stream.Rewind())
        frames = voice.stream.Read(chunk.data(), STREAM_CHUNK_FRAMES);
    if (frames <= 0) {
        voice.streamEnded = true;
        // A negative count is a decoding error, unlike the 0 of a normal end. UpdateVoice passes
        // it on to the caller.
        voice.corrupt = frames < 0;
        return false;
    }
    const int channels = voice.sound->data.channels;
    // The size is in bytes: 1000 stereo frames are 1000 * 2 * 2 = 4000.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, chunk.data(),
                 static_cast<ALsizei>(frames * channels * static_cast<long>(sizeof(std::int16_t))), data.sampleRate);
    return true;
}

SoundResult OpenAlSoundDevice::Stop(Channel channel) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    // A voice that has already finished keeps its finishing order, so a late Stop does not delay
    // its reuse.
    if (voice->state != VoiceState::Finished) FinishVoice(*voice);
    return AlResult();
}

SoundResult OpenAlSoundDevice::SetPaused(Channel channel, bool paused) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    // A finished voice stays finished: unpausing it must not start the sound again.
    if (paused && voice->state == VoiceState::Playing) {
        alSourcePause(voice->source);
        voice->state = VoiceState::Paused;
    } else if (!paused && voice->state == VoiceState::Paused) {
        alSourcePlay(voice->source);
        voice->state = VoiceState::Playing;
    }
    return AlResult();
}

SoundResult OpenAlSoundDevice::SetVolume(Channel channel, float volume) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    // Tested before the clamp, which would let a NaN through.
    if (!std::isfinite(volume)) return SOUND_ERR_INVALID_PARAM;
    alSourcef(voice->source, AL_GAIN, std::clamp(volume, 0.f, MAX_CHANNEL_VOLUME));
    return AlResult();
}

SoundResult OpenAlSoundDevice::Set3DAttributes(Channel channel, const glm::vec3* position, const glm::vec3* velocity) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    // Both vectors are checked before either is applied, so a refused call changes nothing. A null
    // pointer leaves that attribute as it was.
    if ((position && !Finite(*position)) || (velocity && !Finite(*velocity))) return SOUND_ERR_INVALID_PARAM;
    if (position) {
        const glm::vec3 at = ToAl(*position);
        alSourcei(voice->source, AL_SOURCE_RELATIVE, AL_FALSE);
        // By default OpenAL places only mono sounds in space; this makes stereo sounds follow
        // their position as well.
        alSourcei(voice->source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        alSource3f(voice->source, AL_POSITION, at.x, at.y, at.z);
    }
    if (velocity) {
        const glm::vec3 speed = ToAl(*velocity);
        alSource3f(voice->source, AL_VELOCITY, speed.x, speed.y, speed.z);
    }
    return AlResult();
}

SoundResult OpenAlSoundDevice::Set3DMinMaxDistance(Channel channel, float minDistance, float maxDistance) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.f || maxDistance < minDistance)
        return SOUND_ERR_INVALID_PARAM;
    // With the linear model the gain falls evenly from 1 at the minimum to 0 at the maximum: for
    // 10 and 110, a source at distance 60 is heard at 0.5.
    alSourcef(voice->source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(voice->source, AL_MAX_DISTANCE, maxDistance);
    return AlResult();
}

SoundResult OpenAlSoundDevice::IsPlaying(Channel channel, bool& playing) {
    playing = false;
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice) return SOUND_ERR_INVALID_HANDLE;
    // This is the state as of the last Update: a sound that ran out since then still counts as
    // playing. A paused one does not.
    playing = voice->state == VoiceState::Playing;
    return SOUND_OK;
}

SoundResult OpenAlSoundDevice::CreateFilter(FilterType type, float cutoffHz, Filter& filter) {
    filter = {};
    if (!std::isfinite(cutoffHz) || cutoffHz <= 0.f) return SOUND_ERR_INVALID_PARAM;
    // Only the settings are kept, so this works without a device too. ApplyChain turns them into
    // AL values for each voice that uses them.
    filters.push_back({type, cutoffHz});
    filter.id = static_cast<std::uint32_t>(filters.size());
    return SOUND_OK;
}

SoundResult OpenAlSoundDevice::AddFilter(Channel channel, Filter filter, int index) {
    if (!context) return SOUND_OK;
    Voice* voice = Find(channel);
    if (!voice || filter.id == 0 || filter.id > filters.size()) return SOUND_ERR_INVALID_HANDLE;
    // An index equal to the length appends. A full chain is refused, which also keeps the shift
    // below inside the array.
    if (index < 0 || index > voice->chainLength || voice->chainLength == static_cast<int>(voice->chain.size()))
        return SOUND_ERR_INVALID_PARAM;
    // Moves the tail up by one, from its end, since the ranges overlap. Inserting 9 at index 1
    // into 4, 7 gives 4, 9, 7.
    std::copy_backward(voice->chain.begin() + index, voice->chain.begin() + voice->chainLength,
                       voice->chain.begin() + voice->chainLength + 1);
    voice->chain[static_cast<std::size_t>(index)] = filter.id;
    ++voice->chainLength;
    ApplyChain(*voice);
    return AlResult();
}

// The chain's filters are linear, so their order does not change what is heard: a low-pass
// lowers the high shelf, a high-pass the low one, and both together make one band-pass.
void OpenAlSoundDevice::ApplyChain(Voice& voice) {
    if (!efx) return;
    float gainHigh = 1.f;
    float gainLow = 1.f;
    for (int i = 0; i < voice.chainLength; ++i) {
        const FilterSettings& filter = filters[voice.chain[static_cast<std::size_t>(i)] - 1];
        // A low-pass at 1000 Hz has the ratio 1000 / 5000 = 0.2 and the gain 0.04; a high-pass at
        // 500 Hz has 250 / 500 = 0.5 and 0.25. A low-pass at 5000 Hz or more leaves the gain at 1.
        // Several filters multiply.
        if (filter.type == FilterType::LowPass)
            gainHigh *= ShelfGain(std::min(filter.cutoffHz, EFX_LOWPASS_REFERENCE_HZ) / EFX_LOWPASS_REFERENCE_HZ);
        else
            gainLow *= ShelfGain(EFX_HIGHPASS_REFERENCE_HZ / std::max(filter.cutoffHz, EFX_HIGHPASS_REFERENCE_HZ));
    }
    const ALuint filter = voice.directFilter;
    // The type has to be set first, as the band-pass parameters are not valid on a filter of
    // another type.
    alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
    alFilterf(filter, AL_BANDPASS_GAIN, 1.f);
    alFilterf(filter, AL_BANDPASS_GAINHF, gainHigh);
    alFilterf(filter, AL_BANDPASS_GAINLF, gainLow);
    const ALint attached = voice.chainLength > 0 ? static_cast<ALint>(filter) : AL_FILTER_NULL;
    // A source copies the filter's values when it is attached, so it must be attached again after
    // each change. The reverb send gets the same filter, so the echo is muffled like the direct
    // sound.
    alSourcei(voice.source, AL_DIRECT_FILTER, attached);
    alSource3i(voice.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(reverbSlot), 0, attached);
}

SoundResult OpenAlSoundDevice::SetReverbProperties(const ReverbProperties& reverb) {
    if (!context || !reverbSlot) return SOUND_OK;
    constexpr float MS = 0.001f;
    constexpr float PERCENT = 0.01f;
    const ALuint effect = reverbEffect;
    // EFX takes seconds and fractions where the properties hold milliseconds and percent: 1500 ms
    // becomes 1.5 and 80 percent 0.8.
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, reverb.decayTimeMs * MS);
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, reverb.earlyDelayMs * MS);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, reverb.lateDelayMs * MS);
    alEffectf(effect, AL_EAXREVERB_HFREFERENCE, reverb.hfReferenceHz);
    // EFX accepts decay ratios from 0.1 to 2 only and would refuse others with an error.
    alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, std::clamp(reverb.hfDecayRatioPercent * PERCENT, 0.1f, 2.f));
    alEffectf(effect, AL_EAXREVERB_DIFFUSION, reverb.diffusionPercent * PERCENT);
    alEffectf(effect, AL_EAXREVERB_DENSITY, reverb.densityPercent * PERCENT);
    alEffectf(effect, AL_EAXREVERB_LFREFERENCE, reverb.lowShelfFrequencyHz);
    alEffectf(effect, AL_EAXREVERB_GAINLF, DbToGain(reverb.lowShelfGainDb));
    // The high cut lowers the reverb's highs relative to the 5 kHz reference.
    alEffectf(effect, AL_EAXREVERB_GAINHF, ShelfGain(std::min(reverb.highCutHz, reverb.hfReferenceHz) / reverb.hfReferenceHz));
    // An even mix gives the early reflections and the late reverb equal weight.
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, reverb.earlyLateMixPercent / MIX_PERCENT_EVEN);
    // A mix of 80 gives the early part 80 / 50 = 1.6 and the late part 20 / 50 = 0.4; the two
    // always add up to 2.
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, (100.f - reverb.earlyLateMixPercent) / MIX_PERCENT_EVEN);
    alEffectf(effect, AL_EAXREVERB_GAIN, DbToGain(reverb.wetLevelDb));
    // The slot takes a copy of the effect's values, so this has to come after all of them and be
    // repeated for each change.
    alAuxiliaryEffectSloti(reverbSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    return AlResult();
}

SoundResult OpenAlSoundDevice::SetReverbZone(const glm::vec3* centre, float minDistance, float maxDistance) {
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.f || maxDistance < minDistance ||
        (centre && !Finite(*centre)))
        return SOUND_ERR_INVALID_PARAM;
    // A null centre keeps the previous one. The zone is stored even when there is no device.
    if (centre) reverbCentre = *centre;
    reverbMin = minDistance;
    reverbMax = maxDistance;
    UpdateReverbSend();
    return SOUND_OK;
}

void OpenAlSoundDevice::UpdateReverbSend() {
    const float distance = glm::length(listenerPosition - reverbCentre);
    // With a minimum of 10 and a maximum of 30, a distance of 15 gives 1 - 5 / 20 = 0.75. If both
    // are equal, these first two cases cover all distances and the division is not reached.
    if (distance <= reverbMin) reverbSend = 1.f;
    else if (distance >= reverbMax) reverbSend = 0.f;
    else reverbSend = 1.f - (distance - reverbMin) / (reverbMax - reverbMin);
    if (context && reverbSlot) alAuxiliaryEffectSlotf(reverbSlot, AL_EFFECTSLOT_GAIN, reverbSend);
}

SoundResult OpenAlSoundDevice::SetListener(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& forward,
                                           const glm::vec3& up) {
    if (!Finite(position) || !Finite(velocity) || !Finite(forward) || !Finite(up)) return SOUND_ERR_INVALID_PARAM;
    // Kept in the engine's frame, like the reverb centre; turning z round on both would not change
    // their distance. The send itself follows at the next Update.
    listenerPosition = position;
    if (!context) return SOUND_OK;
    const glm::vec3 at = ToAl(position);
    const glm::vec3 speed = ToAl(velocity);
    const glm::vec3 front = ToAl(forward);
    const glm::vec3 top = ToAl(up);
    // OpenAL expects the forward vector and then the up vector in one array.
    const ALfloat orientation[6] = {front.x, front.y, front.z, top.x, top.y, top.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListener3f(AL_VELOCITY, speed.x, speed.y, speed.z);
    alListenerfv(AL_ORIENTATION, orientation);
    return AlResult();
}

SoundResult OpenAlSoundDevice::Update() {
    if (!context) return SOUND_OK;
    SoundResult result = SOUND_OK;
    for (Voice& voice : voices) {
        if (voice.state != VoiceState::Playing) continue;
        const SoundResult voiceResult = UpdateVoice(voice);
        // The first error is kept for the caller, but the remaining voices are still updated, so
        // one bad stream does not starve the others.
        if (result == SOUND_OK) result = voiceResult;
    }
    UpdateReverbSend();
    // Called even when a voice has failed, so that a pending AL error is cleared and not blamed on
    // a later call.
    const SoundResult alResult = AlResult();
    return result != SOUND_OK ? result : alResult;
}

SoundResult OpenAlSoundDevice::UpdateVoice(Voice& voice) {
    const ALuint source = voice.source;
    if (voice.sound->data.streamed) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            // When nothing is left to decode, the buffer stays out of the queue; the queue then
            // drains and the source stops by itself.
            if (FillBuffer(voice, buffer)) alSourceQueueBuffers(source, 1, &buffer);
        }
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        // A stream that ran dry before it was refilled goes on; anything else has finished.
        if (voice.sound->data.streamed && queued > 0 && !voice.streamEnded) alSourcePlay(source);
        else FinishVoice(voice);
    }
    // Bad data found while decoding is reported once; the voice plays what decoded and stops.
    if (voice.corrupt && !voice.corruptReported) {
        voice.corruptReported = true;
        return SOUND_ERR_FILE_BAD;
    }
    return SOUND_OK;
}

void OpenAlSoundDevice::FinishVoice(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.stream.Close();
    // The generation stays as it is, so the Channel remains valid and IsPlaying answers false
    // instead of failing.
    voice.state = VoiceState::Finished;
    // A rising count, by which TakeVoice finds the voice that finished longest ago.
    voice.finishedOrder = ++finishCount;
}

void OpenAlSoundDevice::RenderLoopback(float* out, int frames) {
    // The output is interleaved stereo, so `out` must hold two floats per frame. Without a
    // loopback context it is filled with silence.
    if (context && options.loopback) alcRenderSamplesSOFT(device, out, frames);
    else std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
}

}  // namespace Vantor
