#include "FontFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

namespace Vantor {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char LAST_PRINTABLE = 126;

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The glyph slot's bitmap, whatever its pixel mode, as one coverage byte a pixel.
bool CopyCoverage(FT_Library library, const FT_Bitmap& source, GlyphBitmap& glyph) {
    // A glyph without ink (a space) may come without pixels at all.
    if (source.width == 0 || source.rows == 0) return true;
    if (!source.buffer) return false;
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    if (FT_Bitmap_Convert(library, &source, &converted, 1) != 0) {
        FT_Bitmap_Done(library, &converted);
        return false;
    }
    // Converted levels run from 0 to num_grays - 1.
    const unsigned levels = converted.num_grays > 1 ? converted.num_grays - 1u : 1u;
    const std::size_t width = converted.width, rows = converted.rows;
    glyph.coverage.resize(width * rows);
    const std::size_t pitch = static_cast<std::size_t>(std::abs(converted.pitch));
    for (std::size_t row = 0; row < rows; ++row) {
        // A negative pitch stores the rows from the bottom up.
        const std::size_t from = converted.pitch < 0 ? rows - 1 - row : row;
        for (std::size_t x = 0; x < width; ++x)
            glyph.coverage[row * width + x] =
                static_cast<unsigned char>(std::min(255u, converted.buffer[from * pitch + x] * 255u / levels));
    }
    FT_Bitmap_Done(library, &converted);
    return true;
}

}  // namespace

bool RasterizeFont(const unsigned char* data, std::size_t size, int pixelSize, std::vector<GlyphBitmap>& glyphs,
                   std::string& missing, std::string& problem) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        problem = "FreeType could not be initialised";
        return false;
    }
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(rawLibrary, data, static_cast<FT_Long>(size), 0, &rawFace) != 0) {
        problem = "is not a font FreeType can read";
        return false;
    }
    const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    // A font of fixed sizes only (a bitmap font) draws at its first size.
    if (FT_Set_Pixel_Sizes(rawFace, 0, static_cast<FT_UInt>(pixelSize)) != 0 &&
        (rawFace->num_fixed_sizes <= 0 || FT_Select_Size(rawFace, 0) != 0)) {
        problem = "cannot be drawn at " + std::to_string(pixelSize) + " pixels";
        return false;
    }
    for (unsigned char c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c) {
        GlyphBitmap glyph;
        glyph.character = c;
        // A character the font lacks would draw as its "missing" glyph: it is left out instead.
        const bool loaded = FT_Get_Char_Index(rawFace, c) != 0 && FT_Load_Char(rawFace, c, FT_LOAD_RENDER) == 0;
        const FT_GlyphSlot slot = rawFace->glyph;
        if (!loaded || slot->bitmap.width > MAX_GLYPH_SIDE || slot->bitmap.rows > MAX_GLYPH_SIDE ||
            !CopyCoverage(rawLibrary, slot->bitmap, glyph)) {
            missing += static_cast<char>(c);
            continue;
        }
        glyph.size = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
        glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
        glyph.advance = static_cast<std::uint32_t>(slot->advance.x);
        glyphs.push_back(std::move(glyph));
    }
    return true;
}

bool RasterizeFontFile(const std::string& path, int pixelSize, std::vector<GlyphBitmap>& glyphs, std::string& missing,
                       std::string& problem) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        problem = "could not be opened";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > MAX_FONT_FILE_BYTES) {
        problem = size < 0 ? "could not be read" : "is a file of more than " + std::to_string(MAX_FONT_FILE_BYTES) + " bytes";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "could not be read";
        return false;
    }
    // FreeType reads the bytes while the face lives; the face is closed before they go.
    return RasterizeFont(bytes.data(), bytes.size(), pixelSize, glyphs, missing, problem);
}

}  // namespace Vantor
