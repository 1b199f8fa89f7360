// The tile map's text form: what a level stores under "Tileset" and what reads back from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/TileMapText.h"

namespace Vantor {
namespace {

constexpr const char* ATLAS = "Resources/Assets/TilesForest.png";

bool SameTiles(const std::vector<Tile>& a, const std::vector<Tile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].uMin != b[i].uMin || a[i].vMin != b[i].vMin ||
            a[i].uMax != b[i].uMax || a[i].vMax != b[i].vMax)
            return false;
    return true;
}

TEST(TileMapText, EmptyMapIsTheAtlasAndOneBar) {
    EXPECT_EQ(TileSetToText(ATLAS, {}), std::string(ATLAS) + "|");
    TileSetRead read;
    std::string problem;
    ASSERT_TRUE(TileSetFromText(std::string(ATLAS) + "|", read, problem));
    EXPECT_EQ(read.atlasPath, ATLAS);
    EXPECT_TRUE(read.tiles.empty());
    EXPECT_EQ(read.skipped, 0u);
}

TEST(TileMapText, OneTileWritesUPairThenVPair) {
    // Tile fields are x, y, uMin, vMin, uMax, vMax; the text pairs the u bounds, then the v bounds.
    const Tile tile{61.f, -122.f, 0.2f, 0.6f, 0.4f, 0.8f};
    EXPECT_EQ(TileSetToText(ATLAS, {tile}), std::string(ATLAS) + "|61,-122;0.2,0.4;0.6,0.8;|");
}

TEST(TileMapText, ThreeTilesRoundTripExactly) {
    const std::vector<Tile> tiles{{0.f, 0.f, 0.f, 0.8f, 0.2f, 1.f},
                                  {-122.f, 61.f, 0.6f, 0.2f, 0.8f, 0.4f},
                                  {4880.f, -3050.f, 0.8f, 0.f, 1.f, 0.2f}};
    const std::string text = TileSetToText(ATLAS, tiles);
    TileSetRead read;
    std::string problem;
    ASSERT_TRUE(TileSetFromText(text, read, problem));
    EXPECT_TRUE(SameTiles(read.tiles, tiles));
    EXPECT_EQ(TileSetToText(read.atlasPath, read.tiles), text);
}

// Each text holds one good tile ("0,0;0,0.2;0.8,1;") and one bad record; the good one is
// always kept, the bad one skipped with its reason.
TEST(TileMapText, UnusableRecordsAreSkippedAndTheRestKept) {
    const std::string good = "0,0;0,0.2;0.8,1;|";
    struct Case {
        std::string bad;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"61,0;0,0.2;0.8", "cut short"},               // truncated inside a record
        {"61,0;0,0.2;0.8,1;", "cut short"},            // truncated before its closing bar
        {"61;0,0.2;0.8,1;|", "cut short"},             // a missing value
        {"61,0;abc,0.2;0.8,1;|", "\"abc\" is not a finite number"},
        {"61,0;0x1,0.2;0.8,1;|", "\"0x1\" is not a finite number"},
        {"61,0;0,0.2;nan,1;|", "\"nan\" is not a finite number"},
        {"1e9,0;0,0.2;0.8,1;|", "farther than"},         // a huge position
        {"61,-2000000;0,0.2;0.8,1;|", "farther than"},
        {"61,0;-0.2,0;0.8,1;|", "outside the atlas"},   // a negative atlas index
        {"61,0;1.2,1.4;0.8,1;|", "outside the atlas"},  // an atlas index beyond the 5 x 5
        {"61,0;0.4,0.2;0.8,1;|", "outside the atlas"},  // minimum above maximum
        {"61,0;0,0.2;0.8,1;7|", "more than six values"},
        {"|", "cut short"},                             // an empty record
    };
    for (const Case& c : cases) {
        TileSetRead read;
        std::string problem;
        ASSERT_TRUE(TileSetFromText(std::string(ATLAS) + "|" + good + c.bad, read, problem)) << c.bad;
        ASSERT_EQ(read.tiles.size(), 1u) << c.bad;
        EXPECT_EQ(read.tiles[0].vMax, 1.f) << c.bad;
        EXPECT_EQ(read.skipped, 1u) << c.bad;
        EXPECT_NE(read.firstProblem.find("tile 2: "), std::string::npos) << read.firstProblem;
        EXPECT_NE(read.firstProblem.find(c.reason), std::string::npos) << c.bad << " -> " << read.firstProblem;
    }
}

TEST(TileMapText, ATextWithoutAnAtlasGivesNothing) {
    for (const std::string text : {"|0,0;0,0.2;0.8,1;|", ""}) {
        TileSetRead read;
        std::string problem;
        EXPECT_FALSE(TileSetFromText(text, read, problem)) << text;
        EXPECT_EQ(problem, "names no atlas");
        EXPECT_TRUE(read.tiles.empty());
    }
}

TEST(TileMapText, AHugeCountKeepsTheFirstTilesOnly) {
    std::string text = std::string(ATLAS) + "|";
    for (std::size_t i = 0; i < MAX_TILES + 3; ++i) text += "0,0;0,0.2;0.8,1;|";
    TileSetRead read;
    std::string problem;
    ASSERT_TRUE(TileSetFromText(text, read, problem));
    EXPECT_EQ(read.tiles.size(), MAX_TILES);
    EXPECT_EQ(read.skipped, 3u);
}

}  // namespace
}  // namespace Vantor
