/*
 * Converts a painted tile map to text and back. Writing streams the atlas path and then each tile
 * in turn. Reading cuts the text at each "|", turns a record into six floats, builds a tile from
 * them and checks its position and atlas rectangle. The reason for refusing a record travels as a
 * string, empty meaning accepted, so a bad record is counted and passed over while the others
 * still load.
 */
#include "TileMapText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string_view>

namespace Vantor {

namespace {

constexpr char RECORD_END = '|';
constexpr char GROUP_END = ';';
constexpr char VALUE_SEPARATOR = ',';
// Values of a record in text order: x, y; uMin, uMax; vMin, vMax.
constexpr std::size_t RECORD_VALUES = 6;
constexpr std::size_t RECORD_GROUPS = 3;

// Comparing `stop` with the end refuses trailing characters such as "1.5x", and isfinite is needed
// because from_chars accepts "inf" and "nan".
bool ReadNumber(std::string_view token, float& value) {
    if (token.empty()) return false;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

// Splits one record into its six numbers; an empty string, or why the record is refused.
std::string ReadValues(std::string_view record, std::array<float, RECORD_VALUES>& values) {
    std::size_t filled = 0;
    for (std::size_t group = 0; group < RECORD_GROUPS; ++group) {
        const std::size_t groupEnd = record.find(GROUP_END);
        if (groupEnd == std::string_view::npos) return "it is cut short";
        const std::string_view pair = record.substr(0, groupEnd);
        record.remove_prefix(groupEnd + 1);
        const std::size_t separator = pair.find(VALUE_SEPARATOR);
        if (separator == std::string_view::npos) return "it is cut short";
        // The second token keeps any further comma: "1,2,3" gives "1" and "2,3", and the latter is
        // refused as a number.
        for (const std::string_view token : {pair.substr(0, separator), pair.substr(separator + 1)})
            if (!ReadNumber(token, values[filled++]))
                return "\"" + std::string(token.substr(0, 24)) + "\" is not a finite number";
    }
    if (!record.empty()) return "it has more than six values";
    return {};
}

std::string CheckTile(const Tile& tile) {
    if (std::abs(tile.x) > MAX_TILE_COORDINATE || std::abs(tile.y) > MAX_TILE_COORDINATE)
        return "its centre lies farther than " + std::to_string(static_cast<int>(MAX_TILE_COORDINATE)) +
               " from the origin";
    const auto inAtlas = [](float low, float high) { return low >= 0.f && high <= 1.f && low <= high; };
    if (!inAtlas(tile.uMin, tile.uMax) || !inAtlas(tile.vMin, tile.vMax))
        return "its atlas rectangle lies outside the atlas";
    return {};
}

}  // namespace

std::string TileSetToText(const std::string& atlasPath, const std::vector<Tile>& tiles) {
    std::ostringstream text;
    // Another locale could write a decimal comma, which would read back as a value separator.
    text.imbue(std::locale::classic());
    text << atlasPath << RECORD_END;
    for (const Tile& tile : tiles)
        text << tile.x << VALUE_SEPARATOR << tile.y << GROUP_END << tile.uMin << VALUE_SEPARATOR << tile.uMax
             << GROUP_END << tile.vMin << VALUE_SEPARATOR << tile.vMax << GROUP_END << RECORD_END;
    return text.str();
}

bool TileSetFromText(const std::string& text, TileSetRead& read, std::string& problem) {
    read = TileSetRead{};
    std::string_view rest(text);
    const std::size_t pathEnd = rest.find(RECORD_END);
    // Without any "|" the whole text is the path, and the map has no tiles.
    read.atlasPath = std::string(rest.substr(0, pathEnd));
    if (read.atlasPath.empty()) {
        problem = "names no atlas";
        return false;
    }
    rest = pathEnd == std::string_view::npos ? std::string_view() : rest.substr(pathEnd + 1);
    std::size_t recordNumber = 0;
    while (!rest.empty()) {
        ++recordNumber;
        const std::size_t recordEnd = rest.find(RECORD_END);
        const std::string_view record = rest.substr(0, recordEnd);
        rest = recordEnd == std::string_view::npos ? std::string_view() : rest.substr(recordEnd + 1);
        std::array<float, RECORD_VALUES> values{};
        std::string why = recordEnd == std::string_view::npos ? "it is cut short" : ReadValues(record, values);
        // Tile lists both minimums before the maximums while the text pairs them by axis, so
        // indices 3 and 4 swap: "0,0;0.2,0.4;0.6,0.8;" gives uMin 0.2, vMin 0.6, uMax 0.4, vMax
        // 0.8.
        const Tile tile{values[0], values[1], values[2], values[4], values[3], values[5]};
        if (why.empty()) why = CheckTile(tile);
        // Reading goes on past the limit, so further good records are still counted as skipped.
        if (why.empty() && read.tiles.size() >= MAX_TILES)
            why = "the map already holds " + std::to_string(MAX_TILES) + " tiles";
        if (why.empty()) {
            read.tiles.push_back(tile);
            continue;
        }
        if (read.skipped++ == 0) read.firstProblem = "tile " + std::to_string(recordNumber) + ": " + why;
    }
    return true;
}

}  // namespace Vantor
