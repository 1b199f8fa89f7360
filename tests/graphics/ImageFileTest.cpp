// Pictures are checked before they are drawn: a damaged PNG (any chunk's checksum wrong, the
// file cut short) or a picture too large is refused with a reason, before its pixels are
// decoded, and the texture cache shows the missing-image checker for it with a message
// naming the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/graphics/ImageFile.h"
#include "engine/graphics/TextureManager.h"

using namespace Vantor;

namespace {

using Bytes = std::vector<unsigned char>;

// A 3 x 2 RGBA picture: top row red, green, blue; bottom row white, black, half-clear grey.
const Bytes PIXELS = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                      255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};

// Gives the picture as a whole PNG file in memory. The writer takes a plain function pointer, so
// the lambda captures nothing and gets the vector through the context argument. Each row is 3 * 4
// = 12 bytes.
Bytes EncodePng() {
    Bytes png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, 3, 2, 4, PIXELS.data(), 3 * 4);
    return png;
}

// Overwrites four bytes in place, highest first: 8000 is 0x1F40 and becomes 00 00 1F 40. The
// vector does not grow, so the bytes from at to at + 3 must already exist.
void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A chunk with a correct checksum.
Bytes Chunk(const std::string& type, const std::string& data) {
    // Four bytes are held for the length, which counts the data alone, not the type or the
    // checksum.
    Bytes chunk(4);
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length field, hence the start at byte 4.
    const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
    chunk.resize(chunk.size() + 4);
    PutBigEndian(chunk, chunk.size() - 4, crc);
    return chunk;
}

// Offset of the first chunk of `type` (its length field).
std::size_t FindChunk(const Bytes& png, const std::string& type) {
    // The first chunk follows the 8-byte signature. The condition makes sure that the length and
    // type can be read.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                                     (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
        if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == type)
            return at;
        // Besides its data a chunk has 12 bytes: length, type and checksum, 4 each. An empty chunk
        // such as IEND still moves the offset on.
        at += 12 + length;
    }
    // This marks the test as failed but does not stop it, so the caller goes on with offset 0.
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

// The picture with its IHDR claiming another size (checksum corrected).
Bytes WithSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    const std::size_t ihdr = FindChunk(png, "IHDR");
    // The chunk's data starts 8 bytes in, with the width first and the height 4 bytes later.
    PutBigEndian(png, ihdr + 8, width);
    PutBigEndian(png, ihdr + 12, height);
    // IHDR has 13 data bytes, so its checksum sits at 8 + 13 and covers 4 + 13 = 17 bytes. Without
    // this correction the picture would be refused for its checksum and the size would not be
    // tested.
    PutBigEndian(png, ihdr + 8 + 13, static_cast<std::uint32_t>(crc32(0, png.data() + ihdr + 4, 17)));
    return png;
}

}  // namespace

TEST(ImageFile, SoundPngDecodesBottomRowFirst) {
    const Bytes png = EncodePng();
    Image image;
    std::string problem;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), MAX_IMAGE_SIDE, image, problem)) << problem;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // A row is 12 bytes, so the second half of PIXELS is the bottom row, which has to come first
    // after decoding.
    const Bytes bottomFirst(PIXELS.begin() + 12, PIXELS.end());
    EXPECT_EQ(Bytes(image.pixels.begin(), image.pixels.begin() + 12), bottomFirst);
    EXPECT_EQ(Bytes(image.pixels.begin() + 12, image.pixels.end()), Bytes(PIXELS.begin(), PIXELS.begin() + 12));
}

TEST(ImageFile, DamagedOrOversizedPicturesAreRefusedWithTheReason) {
    const Bytes sound = EncodePng();
    const std::size_t idat = FindChunk(sound, "IDAT"), iend = FindChunk(sound, "IEND");
    struct Case {
        const char* what;
        Bytes bytes;
        int maxSide;
        std::string reason;
    };
    std::vector<Case> cases;
    // The bytes are taken by value, so each case owns its picture. The side limit is the usual one
    // unless a case gives its own.
    const auto add = [&cases](const char* what, Bytes bytes, const std::string& reason, int maxSide = MAX_IMAGE_SIDE) {
        cases.push_back({what, std::move(bytes), maxSide, reason});
    };
    Bytes flipped = sound;
    // Length and type take 8 bytes and the zlib header 2, so this is the first byte after them.
    // The chunk's checksum is left as it was.
    flipped[idat + 10] ^= 0x01;  // a byte of the compressed pixels
    add("pixel data changed", flipped, "is damaged");
    Bytes badPixelSum = sound;
    // The distance to IEND less the 12 bytes around the data is the data length. This holds
    // because IEND comes directly after the single IDAT chunk.
    const std::size_t idatLength = FindChunk(sound, "IEND") - idat - 12;
    badPixelSum[idat + 8 + idatLength] ^= 0x01;  // the pixels whole, their checksum wrong
    add("pixel checksum wrong", badPixelSum, "CRC error");
    Bytes badHeaderSum = sound;
    badHeaderSum[FindChunk(sound, "IHDR") + 8 + 13] ^= 0xff;
    add("header checksum wrong", badHeaderSum, "CRC error");
    Bytes badText = sound;
    // The length is given because the zero byte would otherwise end the string: 7 + 1 + 9 = 17.
    Bytes text = Chunk("tEXt", std::string("Comment\0made here", 17));
    text.back() ^= 0x55;
    // The chunk goes in just before IEND, so a reader that stopped checking after the pixels would
    // miss it.
    badText.insert(badText.begin() + static_cast<long>(iend), text.begin(), text.end());
    add("an ancillary chunk after the pixels with a wrong checksum", badText, "CRC error");
    // Keeps the chunk's 8 header bytes and 6 bytes of its data.
    add("cut in the pixel data", Bytes(sound.begin(), sound.begin() + static_cast<long>(idat) + 14), "is damaged");
    add("only the signature", Bytes(sound.begin(), sound.begin() + 8), "is damaged");
    add("wider than a texture may be", WithSize(sound, 20000, 1), "more than the 16384 pixels a side");
    // The sound picture is 3 pixels wide, so a limit of 2 is enough to refuse it.
    add("wider than this driver allows", sound, "more than the 2 pixels a side", 2);
    // Each side is under 16384, but the product is 64000000, so only the limit on the whole
    // picture catches it.
    add("8000 x 8000", WithSize(sound, 8000, 8000), "more than the 16777216 pixels a picture may have");
    add("no pixels", WithSize(sound, 0, 2), "is damaged");
    // A bitmap header claiming 8000 x 8000 pixels, refused by size before any decoding.
    Bytes bmp(54, 0);
    // The smallest usable header: pixels start at 54, after a 14-byte file header and a 40-byte
    // info header, with 1 plane and 32 bits a pixel.
    bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[26] = 1, bmp[28] = 32;
    // Width at 18 and height at 22 are stored lowest byte first, so 8000 becomes 40 1F 00 00.
    for (int i = 0; i < 4; ++i) bmp[18 + static_cast<std::size_t>(i)] = bmp[22 + static_cast<std::size_t>(i)] =
                                    static_cast<unsigned char>(8000 >> (8 * i));
    add("bitmap of 8000 x 8000", bmp, "more than the 16777216 pixels a picture may have");
    add("not a picture", Bytes{'h', 'e', 'l', 'l', 'o'}, "is not a picture that can be read");

    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        Image image;
        std::string problem;
        EXPECT_FALSE(DecodeImage(bad.bytes.data(), bad.bytes.size(), bad.maxSide, image, problem));
        EXPECT_NE(problem.find(bad.reason), std::string::npos) << problem;
        // A refused picture must not leave half-decoded pixels with the caller.
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageFile, TextureOfADamagedFileIsTheCheckerWithAMessageNamingTheFile) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vantor-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Bytes damaged = EncodePng();
    damaged[FindChunk(damaged, "IDAT") + 10] ^= 0x01;
    const std::string path = (folder / "damaged.png").string();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the texture is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                               static_cast<std::streamsize>(damaged.size()));
    testing::internal::CaptureStderr();
    const Texture texture = TextureManager::Instance().GetTexture(path);
    const std::string output = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(texture.width, TextureManager::FALLBACK_SIZE);
    EXPECT_EQ(texture.height, TextureManager::FALLBACK_SIZE);
    EXPECT_NE(output.find("Texture \"" + path + "\" is damaged"), std::string::npos) << output;
    EXPECT_NE(output.find("missing-image checker"), std::string::npos) << output;
}
