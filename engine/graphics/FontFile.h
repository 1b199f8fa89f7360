#pragma once
// Reading a font file into glyph bitmaps, without OpenGL: the font system uploads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Vantor {

// Largest font file read.
constexpr std::size_t MAX_FONT_FILE_BYTES = std::size_t{16} << 20;
// Largest glyph bitmap kept, on either side; a larger one is left out with a message.
constexpr int MAX_GLYPH_SIDE = 1024;

struct GlyphBitmap {
    unsigned char character = 0;
    glm::ivec2 size{0, 0};      // width and height, pixels
    glm::ivec2 bearing{0, 0};   // from the pen to the bitmap's left and top edges, pixels
    std::uint32_t advance = 0;  // pen advance, 1/64 pixel
    // Coverage, one byte a pixel (0 to 255), rows from the top, no padding.
    std::vector<unsigned char> coverage;
};

// Renders the printable ASCII characters of the font in `data` at `pixelSize`. Characters
// the font lacks (or whose bitmap is larger than MAX_GLYPH_SIDE) are left out and listed in
// `missing`. False, with `problem`, when the font cannot be read at all.
bool RasterizeFont(const unsigned char* data, std::size_t size, int pixelSize, std::vector<GlyphBitmap>& glyphs,
                   std::string& missing, std::string& problem);
// The same for a file; `problem` then also covers a file that cannot be opened or is too large.
bool RasterizeFontFile(const std::string& path, int pixelSize, std::vector<GlyphBitmap>& glyphs, std::string& missing,
                       std::string& problem);

}  // namespace Vantor
