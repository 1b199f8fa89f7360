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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundData sound;
    if (DecodeSoundData(std::vector<unsigned char>(data, data + size), sound) != SOUND_OK || !sound.streamed) return 0;
    OggStream stream;
    if (stream.Open(sound) != SOUND_OK) return 0;
    DecodeAll(stream);
    // A loop starts over from the beginning.
    if (stream.Rewind()) DecodeAll(stream);
    return 0;
}
