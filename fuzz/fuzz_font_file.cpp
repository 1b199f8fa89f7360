// Font files, as the font system reads them before uploading the glyphs: any bytes are either
// refused with a reason or give glyphs whose bitmaps hold exactly their pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/FontFile.h"

using namespace Vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<GlyphBitmap> glyphs;
    std::string missing, problem;
    if (!RasterizeFont(data, size, 16, glyphs, missing, problem)) {
        if (problem.empty() || !glyphs.empty()) __builtin_trap();
        return 0;
    }
    if (glyphs.size() + missing.size() != 126 - 32 + 1) __builtin_trap();  // each printable character once
    for (const GlyphBitmap& glyph : glyphs)
        if (glyph.size.x < 0 || glyph.size.y < 0 || glyph.size.x > MAX_GLYPH_SIDE || glyph.size.y > MAX_GLYPH_SIDE ||
            glyph.coverage.size() != static_cast<std::size_t>(glyph.size.x) * static_cast<std::size_t>(glyph.size.y))
            __builtin_trap();
    return 0;
}
