#pragma once
// Turns sound files into samples: OGG Vorbis with libvorbisfile, decoded a chunk at a time
// from the file's bytes in memory; WAV through SDL, decoded whole to 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/core/SoundDevice.h"

namespace Vantor {

// One loaded file. An OGG keeps its compressed bytes (each playing voice decodes them on its
// own); a WAV keeps its samples.
struct SoundData {
    bool streamed = false;
    std::vector<unsigned char> bytes;  // OGG file
    std::vector<std::int16_t> samples;  // WAV, interleaved
    int channels = 0;
    int sampleRate = 0;
};

// Files larger than this are refused: sounds and songs of this game are far smaller.
constexpr std::size_t MAX_SOUND_FILE_BYTES = 64u << 20;

// Reads the file; SOUND_ERR_FILE_NOT_FOUND when it cannot be opened, SOUND_ERR_FILE_BAD when
// it is empty or too large, otherwise as DecodeSoundData.
SoundResult LoadSoundFile(const std::string& path, SoundData& data);
// Recognises the format by its first bytes and checks it: SOUND_ERR_FORMAT for anything that
// is neither OGG Vorbis nor a WAV SDL reads, or that has more than two channels;
// SOUND_ERR_FILE_BAD for an OGG whose headers do not read.
SoundResult DecodeSoundData(std::vector<unsigned char> bytes, SoundData& data);

// Decodes one OGG sound from memory, a chunk at a time. Not copyable: libvorbisfile keeps a
// pointer to the cursor.
class OggStream {
public:
    OggStream() = default;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
    ~OggStream() { Close(); }

    // Starts at the beginning of `data`, which must outlive the stream.
    SoundResult Open(const SoundData& data);
    void Close();
    int Channels() const { return channels; }
    long SampleRate() const { return sampleRate; }
    // Fills up to `maxFrames` interleaved 16-bit frames. Returns the frames written, 0 at the
    // end, -1 when the data turns out to be corrupt or changes its channel count or rate.
    long Read(std::int16_t* out, long maxFrames);
    // Back to the beginning, for loops.
    bool Rewind();

private:
    struct Cursor {
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t position = 0;
    };
    static std::size_t ReadBytes(void* out, std::size_t size, std::size_t count, void* cursor);
    static int SeekBytes(void* cursor, ogg_int64_t offset, int whence);
    static long TellBytes(void* cursor);

    OggVorbis_File file{};
    Cursor cursor;
    bool open = false;
    int channels = 0;
    long sampleRate = 0;
};

}  // namespace Vantor
