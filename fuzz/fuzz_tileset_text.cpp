// The tile set's text, as every level load reads it from "Tileset": whatever tiles a text
// yields must write a text that reads back into the same tiles (to the six digits the text
// keeps) and then writes the same text again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/graphics/TileMapText.h"

using namespace Vantor;

namespace {
// The text keeps six significant digits, so a value read with more comes back rounded: equal
// to that precision, never scrambled.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.f, std::fabs(a)); }
bool SameTile(const Tile& a, const Tile& b) {
    return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.uMin, b.uMin) && Close(a.vMin, b.vMin) &&
           Close(a.uMax, b.uMax) && Close(a.vMax, b.vMax);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TileSetRead read;
    std::string problem;
    if (!TileSetFromText(text, read, problem)) {
        if (problem.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (read.tiles.size() > MAX_TILES) __builtin_trap();
    if (read.skipped > 0 && read.firstProblem.empty()) __builtin_trap();
    const std::string written = TileSetToText(read.atlasPath, read.tiles);
    TileSetRead reread;
    if (!TileSetFromText(written, reread, problem) || reread.skipped != 0 || reread.atlasPath != read.atlasPath ||
        reread.tiles.size() != read.tiles.size())
        __builtin_trap();
    for (std::size_t i = 0; i < read.tiles.size(); ++i)
        if (!SameTile(read.tiles[i], reread.tiles[i])) __builtin_trap();
    if (TileSetToText(reread.atlasPath, reread.tiles) != written) __builtin_trap();
    return 0;
}
