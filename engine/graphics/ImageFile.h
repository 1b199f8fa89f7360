#pragma once
// Reading picture files into RGBA pixels, refusing damaged and oversized ones before they
// cost time or memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

// Largest picture read, whatever the driver allows: 4096 x 4096 pixels (64 MB of RGBA),
// far beyond any picture the game draws.
constexpr std::size_t MAX_IMAGE_PIXELS = std::size_t{4096} * 4096;
// Longest side read when no OpenGL context tells the driver's own texture limit.
constexpr int MAX_IMAGE_SIDE = 16384;
// Largest picture file read at all.
constexpr std::size_t MAX_IMAGE_FILE_BYTES = std::size_t{64} << 20;

struct Image {
    int width = 0;
    int height = 0;
    // Four bytes a pixel, rows from the bottom up (as OpenGL takes them).
    std::vector<unsigned char> pixels;
};

// Reads a PNG (with libpng, which checks every chunk's checksum and the compressed data) or
// another format stb_image knows (BMP, ...). The size is checked before anything is decoded:
// neither side may exceed `maxSide`, nor the pixel count MAX_IMAGE_PIXELS. False, with
// `problem` saying why (for a message that names the file), when the file cannot be opened,
// is damaged or too large.
bool ReadImageFile(const std::string& path, int maxSide, Image& image, std::string& problem);
// The same for a file already in memory.
bool DecodeImage(const unsigned char* data, std::size_t size, int maxSide, Image& image, std::string& problem);

}  // namespace Vantor
