#include "SoundDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Vantor {

namespace {

constexpr int MAX_CHANNELS = 2;
constexpr int BYTES_PER_SAMPLE = 2;
constexpr int LITTLE_ENDIAN_SAMPLES = 0;
constexpr int SIGNED_SAMPLES = 1;
constexpr int MAX_HOLES_PER_READ = 16;

bool StartsWith(const std::vector<unsigned char>& bytes, std::size_t offset, const char* tag) {
    const std::size_t length = std::strlen(tag);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

// Walks the Ogg pages without decoding them: a page that fails its checksum, bytes that
// form no page, or a last page without the end-of-stream mark (a cut-off file) make the
// file bad before any of it is played. Chained streams pass: each ends with its own mark.
bool PagesIntact(const std::vector<unsigned char>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    bool intact = buffer != nullptr;
    if (intact) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    }
    bool ended = false;
    ogg_page page;
    while (intact) {
        const int found = ogg_sync_pageout(&sync, &page);
        if (found == 0) break;
        if (found < 0) intact = false;  // bytes skipped to find the next page
        else ended = ogg_page_eos(&page) != 0;
    }
    // Bytes left over that form no whole page: the file was cut.
    intact = intact && ended && sync.fill == sync.returned;
    ogg_sync_clear(&sync);
    return intact;
}

SoundResult CheckOgg(SoundData& data) {
    data.streamed = true;
    if (!PagesIntact(data.bytes)) return SOUND_ERR_FILE_BAD;
    OggStream probe;
    const SoundResult result = probe.Open(data);
    data.channels = probe.Channels();
    data.sampleRate = static_cast<int>(probe.SampleRate());
    return result;
}

std::uint32_t ReadLittle32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Every RIFF chunk must fit in the file. SDL allocates a chunk's declared length before it
// reads, so a few bytes claiming gigabytes would otherwise cost gigabytes.
bool ChunksFit(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t FIRST_CHUNK = 12;  // after "RIFF", the size and "WAVE"
    constexpr std::size_t CHUNK_HEADER = 8;  // id and length
    std::size_t offset = FIRST_CHUNK;
    while (offset + CHUNK_HEADER <= bytes.size()) {
        const std::size_t length = ReadLittle32(bytes.data() + offset + 4);
        if (length > bytes.size() - offset - CHUNK_HEADER) return false;
        offset += CHUNK_HEADER + length + (length & 1);  // chunks are padded to even lengths
    }
    return true;
}

// SDL reads the WAV variants it knows; the samples are converted to 16-bit at the file's rate.
SoundResult DecodeWav(const std::vector<unsigned char>& bytes, SoundData& data) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &length)) return SOUND_ERR_FORMAT;
    SoundResult result = SOUND_OK;
    SDL_AudioCVT convert;
    // A data chunk without samples has nothing to play and leaves SDL's buffer null.
    if (!buffer || length == 0 || wav.channels < 1 || wav.channels > MAX_CHANNELS || wav.freq <= 0 ||
        SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_S16LSB, wav.channels, wav.freq) < 0) {
        result = SOUND_ERR_FORMAT;
    } else {
        std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
        std::memcpy(work.data(), buffer, length);
        convert.buf = work.data();
        convert.len = static_cast<int>(length);
        if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
            result = SOUND_ERR_FORMAT;
        } else {
            const std::size_t converted = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
            data.samples.resize(converted / BYTES_PER_SAMPLE);
            std::memcpy(data.samples.data(), work.data(), data.samples.size() * BYTES_PER_SAMPLE);
            data.channels = wav.channels;
            data.sampleRate = wav.freq;
            data.streamed = false;
        }
    }
    SDL_FreeWAV(buffer);
    if (result == SOUND_OK && data.samples.size() < static_cast<std::size_t>(data.channels)) result = SOUND_ERR_FILE_BAD;
    return result;
}

}  // namespace

SoundResult LoadSoundFile(const std::string& path, SoundData& data) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return SOUND_ERR_FILE_NOT_FOUND;
    std::ifstream file(path, std::ios::binary);
    if (!file) return SOUND_ERR_FILE_NOT_FOUND;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0) return SOUND_ERR_FILE_BAD;
    if (static_cast<std::size_t>(size) > MAX_SOUND_FILE_BYTES) return SOUND_ERR_FILE_BAD;
    file.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return SOUND_ERR_FILE_BAD;
    return DecodeSoundData(std::move(bytes), data);
}

SoundResult DecodeSoundData(std::vector<unsigned char> bytes, SoundData& data) {
    if (bytes.empty()) return SOUND_ERR_FILE_BAD;
    if (bytes.size() > MAX_SOUND_FILE_BYTES) return SOUND_ERR_FILE_BAD;
    if (StartsWith(bytes, 0, "OggS")) {
        data.bytes = std::move(bytes);
        return CheckOgg(data);
    }
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        return ChunksFit(bytes) ? DecodeWav(bytes, data) : SOUND_ERR_FILE_BAD;
    return SOUND_ERR_FORMAT;
}

std::size_t OggStream::ReadBytes(void* out, std::size_t size, std::size_t count, void* cursorPointer) {
    auto* from = static_cast<Cursor*>(cursorPointer);
    if (size == 0) return 0;
    const std::size_t wanted = std::min(count, (from->size - from->position) / size);
    if (wanted == 0) return 0;  // also for no data at all, where there is no pointer to copy from
    std::memcpy(out, from->bytes + from->position, wanted * size);
    from->position += wanted * size;
    return wanted;
}

int OggStream::SeekBytes(void* cursorPointer, ogg_int64_t offset, int whence) {
    auto* at = static_cast<Cursor*>(cursorPointer);
    const ogg_int64_t base = whence == SEEK_SET ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(at->position)
                                                  : static_cast<ogg_int64_t>(at->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(at->size)) return -1;
    at->position = static_cast<std::size_t>(target);
    return 0;
}

long OggStream::TellBytes(void* cursorPointer) { return static_cast<long>(static_cast<Cursor*>(cursorPointer)->position); }

SoundResult OggStream::Open(const SoundData& data) {
    Close();
    cursor = {data.bytes.data(), data.bytes.size(), 0};
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) return SOUND_ERR_FILE_BAD;
    open = true;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > MAX_CHANNELS || info->rate <= 0) {
        Close();
        return SOUND_ERR_FORMAT;
    }
    channels = info->channels;
    sampleRate = info->rate;
    return SOUND_OK;
}

void OggStream::Close() {
    if (open) ov_clear(&file);
    open = false;
}

long OggStream::Read(std::int16_t* out, long maxFrames) {
    if (!open) return 0;
    const long frameBytes = static_cast<long>(channels) * BYTES_PER_SAMPLE;
    long filled = 0;
    int holes = 0;
    while (filled < maxFrames) {
        int section = 0;
        char* target = reinterpret_cast<char*>(out + filled * channels);
        const long got = ov_read(&file, target, static_cast<int>((maxFrames - filled) * frameBytes), LITTLE_ENDIAN_SAMPLES,
                                 BYTES_PER_SAMPLE, SIGNED_SAMPLES, &section);
        if (got == 0) break;
        // A gap in the data: decoding goes on after it, unless the data is mostly gaps.
        if (got == OV_HOLE && ++holes <= MAX_HOLES_PER_READ) continue;
        if (got < 0) return -1;
        const vorbis_info* info = ov_info(&file, section);
        if (!info || info->channels != channels || info->rate != sampleRate) return -1;
        filled += got / frameBytes;
    }
    return filled;
}

bool OggStream::Rewind() { return open && ov_raw_seek(&file, 0) == 0; }

}  // namespace Vantor
