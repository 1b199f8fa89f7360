#pragma once
// The tile map's text form, as a level stores it under "Tileset": the atlas path, "|", then
// one record a tile, x "," y ";" uMin "," uMax ";" vMin "," vMax ";", each followed by "|".
// Numbers are written in the stream's default formatting.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/graphics/TileMapComponent.h"

namespace Vantor {

// Tile centres farther than this from the origin on either axis are refused: the default
// formatting keeps six significant digits, so a larger coordinate would not read back.
constexpr float MAX_TILE_COORDINATE = 999999.f;
// A text holding more tiles than this keeps the first ones only (a 512 x 512 painted area).
constexpr std::size_t MAX_TILES = 512 * 512;

struct TileSetRead {
    std::string atlasPath;
    std::vector<Tile> tiles;
    // Records that were not taken, and what was wrong with the first of them.
    std::size_t skipped = 0;
    std::string firstProblem;
};

std::string TileSetToText(const std::string& atlasPath, const std::vector<Tile>& tiles);

// Reads `text`. Every record that reads whole, with finite numbers, a centre within
// MAX_TILE_COORDINATE and an atlas rectangle inside the atlas (0 to 1, minimum not above
// maximum), is kept in order; the others are counted in `skipped`. False, with `problem`,
// when the text names no atlas: then nothing of it is usable.
bool TileSetFromText(const std::string& text, TileSetRead& read, std::string& problem);

}  // namespace Vantor
