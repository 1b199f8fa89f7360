// Font files become glyph bitmaps without OpenGL: one coverage byte a pixel, whatever the
// font stores (outlines, one-bit or grey bitmaps), and a reason when nothing can be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/FontFile.h"

using namespace Vantor;

namespace {
// The fuzzing seeds double as test fonts, so renaming or changing them there affects these tests
// too.
const std::string SEEDS = std::string(VANTOR_SOURCE_DIR) + "/fuzz/corpus/fuzz_font_file/";

// The pointer leads into the given vector and is good only while that vector is unchanged; null
// means the character has no glyph. The cast keeps characters above 127 comparable where char is
// signed.
const GlyphBitmap* Find(const std::vector<GlyphBitmap>& glyphs, char c) {
    for (const GlyphBitmap& glyph : glyphs)
        if (glyph.character == static_cast<unsigned char>(c)) return &glyph;
    return nullptr;
}
}  // namespace

TEST(FontFile, BitmapFontsOfOneBitAndEightBitsGiveTheSameCoverage) {
    for (const char* name : {"mono.bdf", "grey.bdf"}) {
        SCOPED_TRACE(name);
        std::vector<GlyphBitmap> glyphs;
        std::string missing, problem;
        ASSERT_TRUE(RasterizeFontFile(SEEDS + name, 48, glyphs, missing, problem)) << problem;
        EXPECT_EQ(glyphs.size(), 4u);  // space, "A", "B" and "."
        // The printable ASCII characters from 32 to 126 are 95. Each must end up either as a glyph
        // or in missing, here 4 and 91.
        EXPECT_EQ(glyphs.size() + missing.size(), 95u);
        const GlyphBitmap* a = Find(glyphs, 'A');
        ASSERT_NE(a, nullptr);
        // A height of 48 was asked for, but a bitmap font keeps its own 8 x 8 size.
        ASSERT_EQ(a->size, glm::ivec2(8, 8));
        // Advances are in 64ths of a pixel, so 8 pixels are 512.
        EXPECT_EQ(a->advance, 8u * 64u);
        // Rows 18 24 42 42 7E 42 42 00: the top row lights columns 3 and 4.
        const std::vector<unsigned char> top(a->coverage.begin(), a->coverage.begin() + 8);
        EXPECT_EQ(top, (std::vector<unsigned char>{0, 0, 0, 255, 255, 0, 0, 0}));
        // Row 4 starts at byte 4 * 8 = 32. Its bits 7E are 01111110, so the two outer columns stay
        // 0.
        EXPECT_EQ(std::vector<unsigned char>(a->coverage.begin() + 32, a->coverage.begin() + 40),
                  (std::vector<unsigned char>{0, 255, 255, 255, 255, 255, 255, 0}));  // the bar of the A
        EXPECT_EQ(missing.find('A'), std::string::npos);
        EXPECT_NE(missing.find('z'), std::string::npos);
    }
}

TEST(FontFile, TheGameFontHasEveryPrintableCharacter) {
    std::vector<GlyphBitmap> glyphs;
    std::string missing, problem;
    ASSERT_TRUE(RasterizeFontFile(std::string(VANTOR_SOURCE_DIR) + "/Resources/Fonts/DejaVuSans.ttf", 48, glyphs,
                                  missing, problem))
        << problem;
    EXPECT_EQ(glyphs.size(), 95u);
    EXPECT_EQ(missing, "");
    // The coverage rows are packed without padding, so the size is exactly width times height.
    for (const GlyphBitmap& glyph : glyphs)
        EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.size.x * glyph.size.y)) << glyph.character;
}

TEST(FontFile, UnreadableFontsAreRefusedWithTheReason) {
    const std::string text = "not a font";
    std::vector<GlyphBitmap> glyphs;
    std::string missing, problem;
    EXPECT_FALSE(RasterizeFont(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 48, glyphs, missing,
                               problem));
    EXPECT_EQ(problem, "is not a font FreeType can read");
    EXPECT_FALSE(RasterizeFontFile(SEEDS + "missing.ttf", 48, glyphs, missing, problem));
    EXPECT_EQ(problem, "could not be opened");
    // Neither failed call may leave glyphs behind.
    EXPECT_TRUE(glyphs.empty());
}
