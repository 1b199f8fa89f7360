// The sound decoder: OGG Vorbis page checks and streaming decode, WAV through SDL.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/SoundDecoder.h"

using namespace Vantor;

namespace {

// Enough to pass every chunk boundary of a short sound without decoding a long one for ages.
constexpr long MAX_DECODED_FRAMES = 1 << 18;
constexpr long CHUNK_FRAMES = 4096;

void DecodeAll(OggStream& stream) {
    std::vector<std::int16_t> chunk(CHUNK_FRAMES * 2);
    long total = 0;
    while (total < MAX_DECODED_FRAMES) {
        const long got = stream.Read(chunk.data(), CHUNK_FRAMES);
        if (got <= 0) break;
        total += got;
    }
}

void Stream(const SoundData& sound) {
    OggStream stream;
    if (stream.Open(sound) != SOUND_OK) return;
    DecodeAll(stream);
    // A loop starts over from the beginning.
    if (stream.Rewind()) DecodeAll(stream);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    SoundData sound;
    if (DecodeSoundData(bytes, sound) == SOUND_OK && sound.streamed) Stream(sound);
    // The stream decoder also on bytes the page check would refuse: most mutations break a
    // page checksum, and a file with intact pages can still hold any packet content.
    SoundData unchecked;
    unchecked.streamed = true;
    unchecked.bytes = bytes;
    Stream(unchecked);
    return 0;
}
