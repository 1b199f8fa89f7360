// The tile set's text, as every level load reads it from "Tileset": whatever tiles a text
// yields must write a text that reads back into the same tiles and the same text.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/graphics/TileMapText.h"

using namespace Vantor;

namespace {
bool SameTile(const Tile& a, const Tile& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           a.uMin == b.uMin && a.vMin == b.vMin && a.uMax == b.uMax && a.vMax == b.vMax;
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
