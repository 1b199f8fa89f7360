// Synthesises the game's sounds and the audio test fixtures, and encodes them to OGG Vorbis
// with libvorbisenc. Everything is computed from fixed seeds, so a run rewrites the same files.
// Built and run by tools/make-sounds.sh from the repository root.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sample frames per second for every buffer here. Frames turns seconds into buffer lengths with
// it, and EncodeOgg and Wav write it into their headers, so length and pitch agree when a file is
// played.
constexpr int RATE = 22050;
constexpr double TAU = 6.283185307179586;
constexpr float VORBIS_QUALITY = 0.2f;
// libogg marks each page of a stream with this serial. It is fixed rather than random so that the
// encoded bytes stay the same from run to run.
constexpr int STREAM_SERIAL = 20261215;
// Samples per channel handed to the encoder in one round of EncodeOgg.
constexpr int ENCODE_BLOCK = 1024;

using Samples = std::vector<float>;  // mono, -1..1

// A linear congruential generator. The unsigned multiplication wraps at 32 bits by the rules of
// the language, so a seed gives the same sequence on any platform.
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which are the least random in such a generator. The remaining 24
        // bits fit a float exactly: 0..2^24-1 divided by 2^23 gives 0 up to just under 2, and
        // minus 1 gives -1 up to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

// Rounds down to whole samples: 0.004 s is 88.2 and becomes 88.
int Frames(double seconds) { return static_cast<int>(seconds * RATE); }

// Attack then exponential decay.
float Envelope(double t, double attack, double decay) {
    // An attack of 0 skips this branch for t >= 0, so there is no division by zero. At t == attack
    // both formulas give 1, so the level does not jump; after a further `decay` seconds it has
    // fallen to 1/e, about 0.37.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A tone whose frequency moves from `from` to `to` over its length, with soft overtones.
Samples Sweep(double seconds, double from, double to, double attack, double decay, double brightness) {
    Samples out(Frames(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Moves by equal ratios in equal times, so the pitch glides evenly to the ear. From 260 to
        // 620 Hz the halfway point is sqrt(260 * 620), about 401 Hz, not the mean of 440. Both
        // ends must be above 0.
        const double f = from * std::pow(to / from, t / seconds);
        // The phase is summed step by step because the frequency changes. Computing sin(TAU * f *
        // t) from the current f would also shift the phase already passed and bend the pitch away
        // from f.
        phase += TAU * f / RATE;
        // The overtones can push the sum beyond 1, for example with a brightness of 1. That does
        // no harm before WriteOgg, whose Normalise scales by the real peak.
        const double wave = std::sin(phase) + brightness * std::sin(2 * phase) / 2 + brightness * std::sin(3 * phase) / 4;
        out[i] = static_cast<float>(wave) * Envelope(t, attack, decay);
    }
    return out;
}

// Bell-like notes one after the other.
Samples Chime(const std::vector<double>& notes, double step, double ring) {
    // The last note starts one step before the end of the melody part, so it has step + 3 * ring
    // seconds to die away and is below e^-3, about 5%, when the buffer ends. Two notes with step
    // 0.09 and ring 0.22 take 0.84 s.
    Samples out(Frames(step * static_cast<double>(notes.size()) + ring * 3));
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const int start = Frames(step * static_cast<double>(n));
        // Each note is added up to the end of the buffer, not just to the next note's start, so
        // earlier notes ring on under later ones.
        for (int i = start; i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i - start) / RATE;
            const double f = notes[n];
            // The partial at 2.76 times the pitch is not a whole multiple, which gives the
            // metallic strike; its own faster decay leaves the plain tone ringing.
            const double wave = std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2.76 * f * t) * std::exp(-t * 8);
            out[static_cast<std::size_t>(i)] += static_cast<float>(wave) * Envelope(t, 0.004, ring);
        }
    }
    return out;
}

// Noise through a one-pole low-pass, in bursts.
Samples Crack(double seconds, int bursts, std::uint32_t seed) {
    Samples out(Frames(seconds));
    Noise noise{seed};
    float low = 0.f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Seconds since the current burst began. `bursts` is a rate per second, not a total: 5
        // over 0.45 s starts bursts at 0, 0.2 and 0.4 s, while 3 over 0.2 s gives a single one.
        const double local = std::fmod(t * bursts, 1.0) / bursts;
        // Moves 35% of the way to each new noise value, which dulls the hiss. `low` carries over
        // between samples, so this must run once per sample, in order.
        low += 0.35f * (noise.Next() - low);
        // The first envelope shapes each burst and the second fades the whole sound, so later
        // bursts are weaker.
        out[i] = low * Envelope(local, 0.002, 0.03) * Envelope(t, 0.001, seconds / 2);
    }
    return out;
}

// The result is as long as the longer input, with the shorter one counted as silence after its
// end. The gain applies to `b` alone, and the sum is not limited to -1..1.
Samples Mix(const Samples& a, const Samples& b, float gainB) {
    Samples out(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (i < a.size() ? a[i] : 0.f) + (i < b.size() ? gainB * b[i] : 0.f);
    return out;
}

// A slow melody over a held chord that ends where it begins, so it loops without a seam.
Samples Song(const std::vector<double>& chord, const std::vector<double>& melody, double beat) {
    const double seconds = beat * static_cast<double>(melody.size());
    Samples out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double pad = 0.0;
        // The swell runs between 0.2 and 1 and completes exactly two cycles over the length, so
        // its level at the end matches the start.
        for (double f : chord) pad += std::sin(TAU * f * t) * (0.6 + 0.4 * std::sin(TAU * t / seconds * 2));
        // The cap keeps rounding in t / beat from reaching one past the last note. The melody must
        // not be empty, as size() - 1 would wrap.
        const std::size_t note = std::min(static_cast<std::size_t>(t / beat), melody.size() - 1);
        const double local = t - static_cast<double>(note) * beat;
        const double lead = std::sin(TAU * melody[note] * t) * Envelope(local, 0.02, beat * 0.6);
        // Dividing by the chord's size keeps the pad's level the same however many notes the chord
        // has.
        out[i] = static_cast<float>(0.12 * pad / static_cast<double>(chord.size()) + 0.35 * lead);
    }
    return out;
}

// A theme loop: a bass note per bar, an arpeggio over the bar's chord and a melody, all
// whole bars long so the end meets the start. chords: root frequencies, one per bar; the
// arpeggio climbs the root's major or minor triad; melody: one frequency per beat (0 rests).
Samples ThemeLoop(const std::vector<double>& chords, bool minor, const std::vector<double>& melody, double beat,
                  double brightness) {
    // The chords set the length, and the melody is expected to hold four entries per chord. With
    // fewer, the last note is held on while its envelope dies away; extra ones are not reached.
    const int beatsPerBar = 4;
    const double bar = beat * beatsPerBar;
    const double seconds = bar * static_cast<double>(chords.size());
    Samples out(Frames(seconds));
    // Equal-tempered ratios: 2^(3/12) for the minor third and 2^(4/12) for the major. The choice
    // holds for the whole piece, not per chord.
    const double third = minor ? 1.189207 : 1.259921;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const std::size_t barIndex = std::min(static_cast<std::size_t>(t / bar), chords.size() - 1);
        const double root = chords[barIndex];
        const double inBar = t - static_cast<double>(barIndex) * bar;
        // The bass sounds an octave below the root and is struck again at each bar.
        const double bass = std::sin(TAU * root / 2 * t) * Envelope(inBar, 0.02, bar * 0.5);
        // Root, third, fifth (2^(7/12)) and octave.
        const double steps[] = {1.0, third, 1.498307, 2.0};
        // Half a beat, whatever the name suggests. A bar has eight such steps, so the four-note
        // arpeggio climbs twice per bar; at a beat of 0.42 s a step lasts 0.21 s.
        const double sixteenth = beat / 2;
        const std::size_t step = static_cast<std::size_t>(inBar / sixteenth) % 4;
        const double local = std::fmod(inBar, sixteenth);
        const double f = root * steps[step];
        const double arp = (std::sin(TAU * f * t) + brightness * std::sin(TAU * 2 * f * t) / 3) * Envelope(local, 0.005, sixteenth * 0.5);
        const std::size_t note = std::min(static_cast<std::size_t>(t / beat), melody.size() - 1);
        const double noteLocal = t - static_cast<double>(note) * beat;
        // The inner sine sways the phase by 0.3 radians five times a second, a light vibrato. A
        // frequency of 0 is a rest and yields silence.
        const double lead = melody[note] > 0 ? std::sin(TAU * melody[note] * t + 0.3 * std::sin(TAU * 5 * t)) * Envelope(noteLocal, 0.03, beat * 0.7) : 0.0;
        out[i] = static_cast<float>(0.35 * bass + 0.18 * arp + 0.3 * lead);
    }
    return out;
}

// A bed of filtered noise with slow swells and, every `every` seconds, a short tone:
// drips in the cave, bubbles in the sea, birds in the forest.
Samples Ambience(double seconds, float cutoff, double every, double from, double to, std::uint32_t seed) {
    Samples out(Frames(seconds));
    Noise noise{seed};
    float low = 0.f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // `cutoff` is a smoothing factor between 0 and 1, not a frequency: 0.05 follows the noise
        // slowly and gives a dark rumble, 0.2 lets more hiss through.
        low += cutoff * (noise.Next() - low);
        out[i] = low * static_cast<float>(0.6 + 0.4 * std::sin(TAU * t / seconds * 2));
    }
    const Samples call = Sweep(0.18, from, to, 0.005, 0.05, 0.2);
    // The call lasts 0.18 s, so the 0.2 s margin keeps start + i inside the buffer; a longer call
    // needs a larger margin. With 8 s and a call every 1.7 s, they fall at 0.85, 2.55, 4.25, 5.95
    // and 7.65 s.
    for (double at = every / 2; at + 0.2 < seconds; at += every) {
        const std::size_t start = static_cast<std::size_t>(Frames(at));
        for (std::size_t i = 0; i < call.size(); ++i) out[start + i] += 0.5f * call[i];
    }
    return out;
}

// Scales in place so that the loudest sample reaches `peak`, then fades the ends.
void Normalise(Samples& samples, float peak) {
    float top = 0.f;
    for (float s : samples) top = std::max(top, std::fabs(s));
    // A silent or empty buffer is left unscaled, since dividing by its peak of 0 would fill it
    // with NaN.
    if (top > 0.f)
        for (float& s : samples) s *= peak / top;
    // Short fades at both ends: no clicks.
    const int fade = std::min<int>(Frames(0.004), static_cast<int>(samples.size()) / 2);
    // At i = 0 the gain is 0, so the first and last samples become exactly silent. The fade is 88
    // samples, or half of a shorter buffer so that the two fades do not overlap.
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[static_cast<std::size_t>(i)] *= g;
        samples[samples.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

// Encodes one buffer per channel into a complete Ogg Vorbis stream in memory. There must be at
// least one channel, and the others must be as long as the first, whose size sets the length. A
// refused encoder setup ends the program with status 1.
std::vector<unsigned char> EncodeOgg(const std::vector<Samples>& channels) {
    std::vector<unsigned char> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), RATE, VORBIS_QUALITY) != 0) std::exit(1);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Vantor make-sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, STREAM_SERIAL);
    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must begin with these three header packets, in this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Copies the page at once, because its header and body point into the stream's own buffer,
    // which later libogg calls may reuse. The flush that follows pushes the headers out so that
    // audio starts on a fresh page, as Vorbis requires.
    auto append = [&bytes](const ogg_page& p) {
        bytes.insert(bytes.end(), p.header, p.header + p.header_len);
        bytes.insert(bytes.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) append(page);

    const std::size_t total = channels[0].size();
    // The last round writes nothing, which ends the stream.
    for (std::size_t at = 0;; at += ENCODE_BLOCK) {
        // For 11025 samples this gives ten rounds of 1024, one of 785 and then one of 0. Empty
        // input goes straight to the closing round.
        const std::size_t count = at < total ? std::min<std::size_t>(ENCODE_BLOCK, total - at) : 0;
        if (count == 0) {
            // Writing 0 samples tells the encoder that the input is over, so it marks the last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t c = 0; c < channels.size(); ++c)
                std::memcpy(buffer[c], channels[c].data() + at, count * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        // The encoder looks ahead, so a round may yield no block or several; they are drained
        // before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, because the bitrate manager collects the block and hands
            // out the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(page);
            }
        }
        // Leaves only after the drain above, so the packets released by the end marker are kept.
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) append(page);
    // Torn down in the reverse order of setup: the block and the dsp state depend on `info`, which
    // therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

// Creates the folder if needed and replaces an existing file. The filesystem calls throw on
// failure, and nothing here catches that, so the run ends there.
void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string temporary = path + ".tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename. Renaming a finished file means that a reader of `path` does not see
    // it half written.
    std::ofstream(temporary, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    std::filesystem::rename(temporary, path);
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

// Takes the samples by value because Normalise changes them. The result is mono, and `peak` sets
// how loud the file is against the others.
void WriteOgg(const std::string& path, Samples samples, float peak = 0.8f) {
    Normalise(samples, peak);
    Write(path, EncodeOgg({samples}));
}

// Low byte first, as RIFF wants: 22050, or 0x5622, becomes 22 56. Bits above the lowest 16 are
// dropped.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A RIFF WAV with the given format tag; 16-bit samples for PCM.
std::vector<unsigned char> Wav(const Samples& samples, unsigned formatTag, unsigned channels) {
    std::vector<unsigned char> data;
    for (float s : samples)
        for (unsigned c = 0; c < channels; ++c) Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32000.f)));
    std::vector<unsigned char> out{'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
    // the data chunk's header make 36, plus the samples.
    Put32(out, static_cast<std::uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, 16);
    // The tag changes the header alone; the data stays 16-bit whatever it says, which is what the
    // mp3-in.wav fixture relies on.
    Put16(out, formatTag);
    Put16(out, channels);
    Put32(out, RATE);
    // Bytes per second, then bytes per frame, at two bytes per sample and channel.
    Put32(out, RATE * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void MakeGameSounds(const std::string& folder) {
    WriteOgg(folder + "jump.ogg", Sweep(0.2, 260, 620, 0.005, 0.07, 0.5));
    // The three teleports share one shape at rising pitches, with a different noise seed each.
    WriteOgg(folder + "Teleport1.ogg", Mix(Sweep(0.35, 1400, 420, 0.004, 0.1, 0.2), Crack(0.2, 3, 11), 0.2f));
    WriteOgg(folder + "Teleport2.ogg", Mix(Sweep(0.35, 1600, 520, 0.004, 0.1, 0.2), Crack(0.2, 3, 12), 0.2f));
    WriteOgg(folder + "Teleport3.ogg", Mix(Sweep(0.35, 1800, 640, 0.004, 0.1, 0.2), Crack(0.2, 3, 13), 0.2f));
    // The second sweep runs an octave above the first and dies sooner.
    WriteOgg(folder + "hitchhike4.ogg", Mix(Sweep(0.3, 180, 420, 0.01, 0.1, 0.8), Sweep(0.3, 360, 840, 0.01, 0.06, 0.0), 0.3f));
    WriteOgg(folder + "LightChange.ogg", Chime({523.25, 659.25, 783.99}, 0.08, 0.18));
    WriteOgg(folder + "DarkChange.ogg", Chime({440.0, 349.23, 293.66}, 0.08, 0.2));
    WriteOgg(folder + "bubblewaterdrop.ogg", Sweep(0.16, 380, 1500, 0.003, 0.04, 0.0));
    WriteOgg(folder + "die3.ogg", Mix(Sweep(0.7, 420, 90, 0.01, 0.25, 0.7), Crack(0.5, 2, 21), 0.35f));
    WriteOgg(folder + "soul_pickup.ogg", Chime({783.99, 1174.66}, 0.09, 0.22));
    WriteOgg(folder + "woodbreak.ogg", Mix(Crack(0.45, 5, 31), Sweep(0.3, 160, 70, 0.002, 0.08, 0.9), 0.4f));
    WriteOgg(folder + "button.ogg", Sweep(0.07, 1200, 900, 0.001, 0.015, 0.3), 0.6f);
    // Two short loops: a bright one for the true ending, a darker one for the other two.
    WriteOgg(folder + "Sorvane_Ending.ogg",
             Song({261.63, 329.63, 392.0}, {523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 392.0}, 0.75), 0.7f);
    WriteOgg(folder + "Sorvane_Normal_Ending.ogg",
             Song({220.0, 261.63, 329.63}, {440.0, 392.0, 349.23, 329.63, 349.23, 392.0, 329.63, 293.66}, 0.8), 0.7f);
    // One loop per world, the hub and the title: eight bars each.
    const double A3 = 220.0, C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23, G4 = 392.0, A4 = 440.0, B4 = 493.88,
                 C5 = 523.25, D5 = 587.33, E5 = 659.25, G5 = 783.99;
    // Halving or doubling a note shifts it by an octave, so F4 / 2 is about 174.6 Hz. Eight chords
    // of four beats at 0.42 s last 13.44 s and match the 32 melody entries; a change to one list
    // needs the same change to the other.
    WriteOgg(folder + "MusicCrystal.ogg",
             ThemeLoop({A3, F4 / 2, C4, G4 / 2, A3, F4 / 2, D4 / 2 * 2, E4 / 2}, true,
                       {E5, 0, D5, C5, A4, 0, C5, 0, B4, 0, G4, 0, A4, 0, 0, 0, E5, 0, G5, E5, D5, 0, C5, 0,
                        D5, 0, B4, 0, A4, 0, 0, 0}, 0.42, 0.8), 0.7f);
    WriteOgg(folder + "MusicSea.ogg",
             ThemeLoop({D4 / 2, A3, C4 / 2 * 2, G4 / 2, D4 / 2, F4 / 2, G4 / 2, A3}, true,
                       {A4, 0, 0, C5, D5, 0, 0, 0, C5, 0, A4, 0, G4, 0, 0, 0, A4, 0, C5, 0, D5, 0, F4 * 2, 0,
                        E5, 0, D5, 0, A4, 0, 0, 0}, 0.5, 0.3), 0.7f);
    WriteOgg(folder + "MusicForest.ogg",
             ThemeLoop({C4, G4 / 2, A3, F4 / 2, C4, G4 / 2, F4 / 2, G4 / 2}, false,
                       {G4, A4, C5, 0, D5, C5, A4, 0, G4, 0, E4, G4, A4, 0, 0, 0, C5, D5, E5, 0, D5, C5, A4, 0,
                        G4, A4, G4, E4, D4, 0, 0, 0}, 0.36, 0.5), 0.7f);
    WriteOgg(folder + "MusicHub.ogg",
             ThemeLoop({F4 / 2, C4, D4 / 2, A3, F4 / 2, C4, G4 / 2, C4}, false,
                       {A4, 0, 0, 0, G4, 0, F4, 0, E4, 0, 0, 0, C4 * 2, 0, 0, 0, A4, 0, C5, 0, B4, 0, G4, 0,
                        A4, 0, 0, 0, 0, 0, 0, 0}, 0.55, 0.4), 0.7f);
    // Four chords and sixteen melody entries, 9.6 s in all.
    WriteOgg(folder + "MusicTitle.ogg",
             ThemeLoop({A3, F4 / 2, C4, G4 / 2}, true,
                       {E5, 0, 0, 0, D5, 0, C5, 0, B4, 0, 0, 0, C5, 0, 0, 0}, 0.6, 0.6), 0.7f);
    WriteOgg(folder + "AmbienceCave.ogg", Ambience(8.0, 0.05f, 1.7, 1800, 900, 41), 0.5f);
    WriteOgg(folder + "AmbienceSea.ogg", Ambience(8.0, 0.12f, 1.3, 300, 1200, 42), 0.5f);
    WriteOgg(folder + "AmbienceForest.ogg", Ambience(8.0, 0.2f, 1.1, 2400, 3400, 43), 0.5f);
    // Creature effects.
    WriteOgg(folder + "moledig.ogg", Crack(1.2, 9, 51));
    WriteOgg(folder + "beetlebuzz.ogg", Mix(Sweep(1.0, 170, 190, 0.05, 0.6, 1.0), Crack(1.0, 20, 52), 0.15f), 0.6f);
    WriteOgg(folder + "checkpoint.ogg", Chime({523.25, 659.25, 783.99, 1046.5}, 0.07, 0.3));
}

// The middle pages' audio scrambled, their checksums made right again: every page is
// intact, and only decoding finds the damage.
std::vector<unsigned char> ScrambleKeepingPages(const std::vector<unsigned char>& ogg) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The bytes are copied into libogg's buffer, and the scrambling below works on that copy, so
    // `ogg` stays unchanged.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::memcpy(buffer, ogg.data(), ogg.size());
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    std::vector<unsigned char> out;
    ogg_page page;
    Noise noise{99};
    for (int index = 0; ogg_sync_pageout(&sync, &page) == 1; ++index) {
        // The first three pages, where the stream's headers begin, and the page that ends the
        // stream are passed through untouched.
        if (index >= 3 && ogg_page_eos(&page) == 0) {
            for (long i = 0; i < page.body_len; ++i) page.body[i] = static_cast<unsigned char>(noise.Next() * 127.f + 128.f);
            // The checksum covers header and body, so it is set after the body changes and before
            // the page is copied out.
            ogg_page_checksum_set(&page);
        }
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    ogg_sync_clear(&sync);
    return out;
}

// Fixtures of known content for the tests, and broken files for the tests and the fuzzer.
void MakeFixtures(const std::string& folder, const std::string& corpus) {
    Samples tone(Frames(0.5));
    // 440 Hz for 0.5 s is exactly 220 cycles in 11025 samples, so the copies joined into the long
    // tone meet without a jump. The fixtures skip Normalise, which keeps the 0.5 amplitude and
    // leaves the ends unfaded.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(TAU * 440.0 * static_cast<double>(i) / RATE));
    const std::vector<unsigned char> toneOgg = EncodeOgg({tone});
    Samples longTone(Frames(3.0));
    for (std::size_t i = 0; i < longTone.size(); ++i) longTone[i] = tone[i % tone.size()];
    const std::vector<unsigned char> longOgg = EncodeOgg({longTone});
    // The silent right channel has the tone's length, as EncodeOgg needs equal sizes.
    const std::vector<unsigned char> stereoOgg = EncodeOgg({tone, Samples(tone.size(), 0.f)});
    Write(folder + "tone.ogg", toneOgg);
    Write(folder + "long-tone.ogg", longOgg);
    Write(folder + "stereo-left.ogg", stereoOgg);
    Write(folder + "tone.wav", Wav(tone, 1, 1));
    // Broken on purpose: cut short, scrambled in the middle, empty, a WAV SDL does not read
    // (format tag 0x55, MP3), a WAV with six channels, and text.
    Write(folder + "truncated.ogg", std::vector<unsigned char>(longOgg.begin(), longOgg.begin() + static_cast<long>(longOgg.size() / 3)));
    // Overwrites the middle third, page headers included, without redoing the checksums, unlike
    // ScrambleKeepingPages. The noise maps to byte values 1 to 254, so the conversion stays in
    // range.
    std::vector<unsigned char> corrupt = longOgg;
    Noise noise{77};
    for (std::size_t i = corrupt.size() / 3; i < corrupt.size() * 2 / 3; ++i)
        corrupt[i] = static_cast<unsigned char>(noise.Next() * 127.f + 128.f);
    Write(folder + "corrupt.ogg", corrupt);
    // Decodes to noise without an error: a seed for the fuzzer only.
    Write(corpus + "bad-packets.ogg", ScrambleKeepingPages(longOgg));
    // Cuts the stream after 200 bytes, so the encoded tone must be at least that long.
    Write(folder + "headers-only.ogg", std::vector<unsigned char>(toneOgg.begin(), toneOgg.begin() + 200));
    Write(folder + "empty.ogg", {});
    Write(folder + "mp3-in.wav", Wav(tone, 0x55, 1));
    Write(folder + "six-channels.wav", Wav(tone, 1, 6));
    // A data chunk that claims 3.4 GB in a file of a few hundred bytes.
    std::vector<unsigned char> oversized = Wav(Samples(tone.begin(), tone.begin() + 200), 1, 1);
    const std::uint32_t claimed = 0xD0185622u;
    // Byte 40 is where Wav puts the data chunk's size, right after the "data" name. The four bytes
    // go in low byte first; the RIFF size and the 400 bytes of samples stay as they were.
    for (int i = 0; i < 4; ++i) oversized[40 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(claimed >> (8 * i));
    Write(folder + "oversized-chunk.wav", oversized);
    // A data chunk of no samples followed by stray bytes: SDL reads it and hands back no buffer.
    std::vector<unsigned char> noSamples = Wav(Samples(), 1, 1);
    // The sizes in the header are not updated, so the 48 zero bytes lie outside the data chunk.
    noSamples.resize(noSamples.size() + 48, 0);
    Write(folder + "no-samples.wav", noSamples);
    const std::string text = "not a sound\n";
    Write(folder + "text.ogg", std::vector<unsigned char>(text.begin(), text.end()));

    // Reads the finished files back, so this must come after the writes above. The long tone, the
    // empty file and the text file are not copied.
    for (const char* name : {"tone.ogg", "stereo-left.ogg", "truncated.ogg", "corrupt.ogg", "headers-only.ogg", "tone.wav",
                             "mp3-in.wav", "six-channels.wav", "oversized-chunk.wav", "no-samples.wav"}) {
        std::ifstream in(folder + name, std::ios::binary);
        Write(corpus + name, std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    }
}

}  // namespace

// The order of the two calls does not matter, as they share no state. Both folders are relative to
// the working directory.
int main() {
    MakeGameSounds("Resources/Sounds/");
    MakeFixtures("tests/data/audio/", "fuzz/corpus/fuzz_sound_decoder/");
    return 0;
}
