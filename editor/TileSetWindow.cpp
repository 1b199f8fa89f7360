/*
 * Draws the tile painter's window and turns clicks on its grid into the level's tile map. The grid
 * is a working copy: Init fills the cells from the map's tiles in view, painting changes only the
 * cells, and MergeIntoMap carries them back when the tile set is saved. Serialize and Deserialize
 * move the map to and from the level's text. DropAtlas and PickAtlasCell set the atlas and the
 * selection that PaintCell uses. Clicks and saves are bracketed as edits of one undo part, whose
 * state UndoText writes and RestoreUndoText reads.
 */
#include "TileSetWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unordered_map>

#include <imgui.h>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/FileDrops.h"
#include "editor/InspectorRules.h"
#include "editor/LevelSaving.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/TileMapText.h"
#include "engine/graphics/ViewArea.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

constexpr const char* WINDOW_NAME = "TileSet";
constexpr const char* TEXTURE_ERROR = "Texture Error";
constexpr const char* TILESET_KEY = "Tileset";
constexpr const char* MAP_NAME = "TileMap";
// The painter's place and size on first use: over the console and the inspector, leaving
// the project and file windows free to drag an atlas from.
const ImVec2 WINDOW_POSITION{645.f, 22.f};
const ImVec2 WINDOW_SIZE{635.f, 660.f};
constexpr float CELL_PIXELS = 20.f;
constexpr float CELL_PITCH = CELL_PIXELS + 2.f;  // a cell and the gap to the next
constexpr float GRID_CONTENT_WIDTH = 1500.f;
constexpr float ATLAS_PIXELS = 50.f;
constexpr float ATLAS_FRAME = 1.f;  // the picker's frame around each atlas cell
// Draw-list channels of the grid and of the picker.
constexpr int BLANK_CHANNEL = 0, PAINTED_CHANNEL = 1, BORDER_CHANNEL = 2, GRID_CHANNELS = 3;
// Lower channels are drawn first, so the image lies over its frame, just as the grid's borders lie
// over its cells.
constexpr int FRAME_CHANNEL = 0, IMAGE_CHANNEL = 1, PICKER_CHANNELS = 2;
const ImVec4 WHITE{1.f, 1.f, 1.f, 1.f};
const ImVec4 CELL_BORDER{1.f, 1.f, 1.f, 0.5f};

// A cell or tile position as a key: exact float bits, with -0 taken as 0.
std::uint64_t PositionKey(float x, float y) {
    // std::round(-0.3f) gives -0, whose bits differ from those of 0; adding 0 makes both the same
    // key.
    const float cleanX = x + 0.f, cleanY = y + 0.f;
    std::uint32_t bitsX = 0, bitsY = 0;
    std::memcpy(&bitsX, &cleanX, sizeof bitsX);
    std::memcpy(&bitsY, &cleanY, sizeof bitsY);
    // x fills the high half and y the low half, so (1, 2) and (2, 1) get different keys.
    return (static_cast<std::uint64_t>(bitsX) << 32) | bitsY;
}

// When two tiles share a position, emplace keeps the index of the first.
std::unordered_map<std::uint64_t, std::size_t> IndexByPosition(const std::vector<Tile>& tiles) {
    std::unordered_map<std::uint64_t, std::size_t> index;
    index.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) index.emplace(PositionKey(tiles[i].x, tiles[i].y), i);
    return index;
}

// The texture number is widened to pointer size before it is recast as ImGui's handle.
ImTextureID Preview(const std::string& path) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(TextureManager::Instance().GetPreviewTexture(path)));
}

}  // namespace

ImGuiTileSet& ImGuiTileSet::Instance() {
    static ImGuiTileSet painter;
    return painter;
}

// ---- the map ---------------------------------------------------------------------------------

Entity ImGuiTileSet::Map() const {
    const EcsWorld& world = World();
    // The remembered id may be stale, so it is checked for life before its components are asked
    // for.
    if (mapEntity == NO_ENTITY || !world.IsAlive(mapEntity)) return NO_ENTITY;
    // The id may have been destroyed by someone else and given to another entity.
    if (!world.HasComponent<TileMapComponent>(mapEntity) || !world.HasComponent<SpriteComponent>(mapEntity))
        return NO_ENTITY;
    return mapEntity;
}

// Gives the entity both components that Map looks for, then remembers it. It does not remove an
// earlier map: the caller must first know that Map returns NO_ENTITY, or the old entity would live
// on with nothing here pointing to it.
Entity ImGuiTileSet::CreateMap(const std::string& atlas) {
    EcsWorld& world = World();
    const Entity map = world.CreateEntity();
    if (map == NO_ENTITY) {
        EditorLog("no entity is free for the tile map; it is not made");
        return NO_ENTITY;
    }
    TransformComponent transform;
    transform.position = {0.f, 0.f};
    transform.scale = {MAP_TILE_SCALE, MAP_TILE_SCALE};
    transform.z = MAP_DEPTH;
    world.AddComponent(map, transform);
    SpriteComponent sprite;
    sprite.texturePath = atlas;
    sprite.texture = TextureManager::Instance().GetTexture(atlas);
    world.AddComponent(map, sprite);
    world.AddComponent(map, TileMapComponent{});
    HierarchyInfo& info = world.GetHierarchyInfo(map);
    // Reset to defaults so nothing written there earlier survives; the name and the entity id must
    // therefore be set afterwards.
    info = HierarchyInfo{};
    info.name = MAP_NAME;
    info.entity = map;
    mapEntity = map;
    return map;
}

// Destroys the entity only when Map confirms it, since the id alone may by now belong to something
// else. The id is forgotten either way. The cells go too, so the painter has no grid until Init
// runs again.
void ImGuiTileSet::DropMap() {
    if (Map() != NO_ENTITY) World().DestroyEntity(mapEntity);
    mapEntity = NO_ENTITY;
    cells.clear();
    EndStroke();
}

// Without a map the result is empty. SaveTileSet stores that empty value in the level, and
// RestoreUndoText reads an empty line as "no map".
std::string ImGuiTileSet::Serialize() {
    const Entity map = Map();
    if (map == NO_ENTITY) return {};
    EcsWorld& world = World();
    return TileSetToText(world.GetComponent<SpriteComponent>(map).texturePath,
                         world.GetComponent<TileMapComponent>(map).tiles);
}

void ImGuiTileSet::Deserialize(const std::string& text) {
    TileSetRead read;
    std::string problem;
    // The text is parsed before anything is dropped, so text that cannot be read leaves the
    // present map, cells and atlas as they were.
    if (!TileSetFromText(text, read, problem)) {
        EditorLog("the level's \"Tileset\" " + problem + "; no tile map is made");
        return;
    }
    if (Map() != NO_ENTITY) DropMap();
    std::error_code error;
    if (!std::filesystem::is_regular_file(ToFilePath(read.atlasPath), error))
        EditorLog("the level's \"Tileset\" names the atlas \"" + read.atlasPath +
                  "\", which does not exist; its tiles are kept and drawn with a placeholder");
    if (read.skipped > 0)
        EditorLog("the level's \"Tileset\" has " + std::to_string(read.skipped) + " unusable tile record(s) (" +
                  read.firstProblem + "); they are left out, and the next save drops them");
    const Entity map = CreateMap(read.atlasPath);
    if (map == NO_ENTITY) return;
    // The painter takes over the map's atlas, so new cells are painted from the same picture as
    // the loaded tiles.
    texturePath = read.atlasPath;
    texture = World().GetComponent<SpriteComponent>(map).texture;
    World().GetComponent<TileMapComponent>(map).tiles = std::move(read.tiles);
}

// ---- the grid --------------------------------------------------------------------------------

bool ImGuiTileSet::GridFits() const {
    const auto [minX, minY, maxX, maxY] = viewRect;
    const bool finite = std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    // Beyond this the cursor's steps of tileSize would be lost in the float's rounding.
    const bool near = finite && std::max({std::abs(minX), std::abs(minY), std::abs(maxX), std::abs(maxY)}) <=
                                    MAX_TILE_COORDINATE;
    // A tile size of zero would divide by zero below. The finite test comes before the distance
    // test, so NaN or infinite bounds are refused too.
    if (tileSize <= 0 || !near) {
        EditorLog("the tile-set grid is not built: the view lies too far out");
        return false;
    }
    const double size = tileSize;
    // An upper bound on what Init will build, worked out in double so a huge view cannot overflow
    // an integer. A view of 1000 by 600 with tiles of 100 gives 10 across and 6 + 2 = 8 down, so
    // 80 cells.
    const double across = std::max(0.0, std::ceil((maxX - minX) / size));
    const double down = std::max(0.0, std::floor((maxY - minY) / size)) + 2.0;
    if (across * down > static_cast<double>(MAX_GRID_CELLS)) {
        EditorLog("the tile-set grid is not built: the view would need more than " + std::to_string(MAX_GRID_CELLS) +
                  " cells; zoom in and open the painter again");
        return false;
    }
    return true;
}

void ImGuiTileSet::Init() {
    cells.clear();
    const AABB& view = ViewArea::Instance().bounds;
    viewRect = {view.min.x, view.min.y, view.max.x, view.max.y};
    rows = 0;
    columns = 0;
    firstRow = true;
    isOpen = true;
    // A stroke left from the previous grid is closed here, since its cells no longer exist. This
    // happens before the size check, so a refused grid leaves no stroke open either.
    EndStroke();
    if (!GridFits()) return;

    // Cells show the map's tiles with the map's own atlas: that is what the level draws.
    const Entity map = Map();
    EcsWorld& world = World();
    // Gives the reference below something to bind to when there is no map; it has to live as long
    // as that reference.
    const std::vector<Tile> noTiles;
    const std::vector<Tile>& tiles = map != NO_ENTITY ? world.GetComponent<TileMapComponent>(map).tiles : noTiles;
    const auto tileAt = IndexByPosition(tiles);
    const float size = static_cast<float>(tileSize);
    // Starts at the top left; rows then go down by subtracting the tile size from y.
    cursor = {view.min.x, view.max.y};
    while (cursor.x < view.max.x) {
        GridCell cell;
        // std::round takes halves away from zero: a view from -100 starts at -122.
        cell.x = std::round(cursor.x / size) * size;
        cell.y = std::round(cursor.y / size) * size;
        cursor.x += size;
        // Counted in the first row only. DrawGrid relies on this width to turn a row and a column
        // into an index.
        if (firstRow) ++columns;
        // The match is on exact float bits, so a tile is shown only when it sits on the very
        // multiple of the tile size computed here. Other tiles stay in the map untouched, because
        // the merge uses the same key.
        const auto found = tileAt.find(PositionKey(cell.x, cell.y));
        cellFound = found != tileAt.end();
        if (cellFound) {
            const Tile& tile = tiles[found->second];
            const auto& sprite = world.GetComponent<SpriteComponent>(map);
            cell.texturePath = sprite.texturePath;
            cell.texture = sprite.texture;
            cell.uMin = tile.uMin;
            cell.uMax = tile.uMax;
            cell.vMin = tile.vMin;
            cell.vMax = tile.vMax;
        }
        cells.push_back(std::move(cell));
        // A row ends at (not only beyond) the view's right edge, so a view exactly a whole
        // number of cells wide still gets its lower rows.
        if (cursor.x >= view.max.x && cursor.y > view.min.y) {
            // Once y has reached the view's bottom the cursor is not sent back, so x stays at the
            // right edge and the loop ends. With y from 600 to 0 and tiles of 100 this step runs
            // six times, making seven rows, and rows ends at 6.
            cursor = {view.min.x, cursor.y - size};
            ++rows;
            firstRow = false;
        }
    }
}

// ---- painting --------------------------------------------------------------------------------

bool ImGuiTileSet::PaintCell(std::size_t index) {
    if (index >= cells.size()) return false;
    if (!HasAtlas()) {
        EditorLog("choose an atlas first: drop a png or bmp on \"Current Image\"");
        return false;
    }
    // The selection is all zero until an atlas cell is picked; painting that would draw an
    // empty sliver of the atlas, so nothing is painted until the user picks one.
    if (!SelectionPicked()) {
        EditorLog("pick a tile of the atlas first");
        return false;
    }
    texture = TextureManager::Instance().GetTexture(texturePath);
    GridCell& cell = cells[index];
    cell.texturePath = texturePath;
    cell.texture = texture;
    // The selection's order is u min, v min, u max, v max, as PickAtlasCell fills it.
    cell.uMin = selection[0];
    cell.vMin = selection[1];
    cell.uMax = selection[2];
    cell.vMax = selection[3];
    return true;
}

// The position must survive the reset: MergeGridIntoMap finds the map's tile by it, and a blank
// cell at that place is what removes the tile.
void ImGuiTileSet::ClearCell(std::size_t index) {
    if (index >= cells.size()) return;
    GridCell& cell = cells[index];
    const float x = cell.x, y = cell.y;
    cell = GridCell{};
    cell.x = x;
    cell.y = y;
}

void ImGuiTileSet::ClickCell(std::size_t index) {
    EditHistory& history = EditorHistory();
    // Has to be read before dragging is toggled below, as it tells a starting click from a
    // stopping one.
    const bool startsStroke = mode == DRAG_TILE_MODE && !dragging;
    // Begins and ends stay paired. In drag mode the first click begins and returns with the step
    // open; the second begins again, ends that, and EndStroke ends the first. In single mode one
    // click begins and ends, and EndStroke then finds nothing open.
    history.BeginPartEdit(TILES_PART);
    if (mode == DRAG_TILE_MODE) dragging = !dragging;
    if (deleteTile)
        ClearCell(index);
    else
        PaintCell(index);
    // A stroke's step stays open until the click that stops it.
    if (startsStroke) {
        strokeOpen = true;
        return;
    }
    history.EndPartEdit(TILES_PART);
    if (!dragging) EndStroke();
}

// May be called at any time and repeatedly: strokeOpen is cleared before the edit is ended, so one
// stroke is not ended twice.
void ImGuiTileSet::EndStroke() {
    dragging = false;
    if (!strokeOpen) return;
    strokeOpen = false;
    EditorHistory().EndPartEdit(TILES_PART);
}

void ImGuiTileSet::HoverCell(std::size_t index) {
    // No edit is begun here, because the click that started the stroke still holds its step open.
    if (mode != DRAG_TILE_MODE || !dragging) return;
    // The atlas and the selection are checked before painting, as PaintCell would otherwise log
    // its refusal on each frame the mouse rests on a cell.
    if (deleteTile)
        ClearCell(index);
    else if (HasAtlas() && SelectionPicked())
        PaintCell(index);
}

void ImGuiTileSet::PickAtlasCell(int row, int column) {
    if (row < 0 || row >= ATLAS_CELLS || column < 0 || column >= ATLAS_CELLS) return;
    // Divided rather than stepped by 0.2, so each bound is the float nearest its decimal
    // and reads back from the saved text unchanged.
    const float cells = static_cast<float>(ATLAS_CELLS);
    // Rows count from the top while v grows upwards, so the row is flipped. With 5 cells a side,
    // row 0 and column 2 give u from 0.4 to 0.6 and v from 0.8 to 1.
    selection = {static_cast<float>(column) / cells, static_cast<float>(ATLAS_CELLS - 1 - row) / cells,
                 static_cast<float>(column + 1) / cells, static_cast<float>(ATLAS_CELLS - row) / cells};
}

bool ImGuiTileSet::DropAtlas(const FileRecord& file) {
    if (!IsTextureFile(file)) {
        EditorLog("\"" + file.name + "\" is not a png or bmp texture; the atlas is unchanged");
        return false;
    }
    // "|" ends the atlas path in the saved text.
    if (file.path.find('|') != std::string::npos) {
        EditorLog("\"" + file.path + "\" has a \"|\" in its path, which the level's tile set cannot store");
        return false;
    }
    // The selection is left alone, so the same rectangle now applies to the new atlas. Cells
    // already painted keep their own path until they are painted again.
    texturePath = file.path;
    texture = TextureManager::Instance().GetTexture(texturePath);
    textureChanged = true;
    return true;
}

// ---- saving ----------------------------------------------------------------------------------

void ImGuiTileSet::MergeGridIntoMap() {
    const Entity map = Map();
    if (map == NO_ENTITY) return;
    std::vector<Tile>& tiles = World().GetComponent<TileMapComponent>(map).tiles;
    // Built once and kept up to date while tiles are appended, so each cell is looked up without a
    // search through the map.
    auto tileAt = IndexByPosition(tiles);
    std::vector<bool> removed(tiles.size(), false);
    // Tiles outside the grid are not visited and survive. With map tiles at A and C, a blank cell
    // at A and a painted one at B, A is marked, B is appended, and the map ends as C, B.
    for (const GridCell& cell : cells) {
        const auto found = tileAt.find(PositionKey(cell.x, cell.y));
        if (found != tileAt.end()) {
            Tile& tile = tiles[found->second];
            // Assigned both ways rather than only set to true, so if two cells shared a position
            // the later one would decide.
            removed[found->second] = cell.Blank();
            if (!cell.Blank()) tile = Tile{cell.x, cell.y, cell.uMin, cell.vMin, cell.uMax, cell.vMax};
        } else if (!cell.Blank()) {
            // The new tile's index is recorded before the push, while tiles.size() is still that
            // index.
            tileAt.emplace(PositionKey(cell.x, cell.y), tiles.size());
            tiles.push_back(Tile{cell.x, cell.y, cell.uMin, cell.vMin, cell.uMax, cell.vMax});
            // Keeps the flags as long as the tile list, which the compaction below indexes in
            // step.
            removed.push_back(false);
        }
    }
    // Moves the kept tiles forward in their order. kept never passes i, so no tile is overwritten
    // before it has been read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!removed[i]) tiles[kept++] = tiles[i];
    tiles.resize(kept);
}

bool ImGuiTileSet::SaveTileSet() {
    // Only the merge lies inside the undo step. The file is written after it, so undoing brings
    // back the map and cells in the editor but not the file, and a failed write leaves the merge
    // in place.
    EditorHistory().BeginPartEdit(TILES_PART);
    MergeIntoMap();
    EditorHistory().EndPartEdit(TILES_PART);
    return LevelSaving::Instance().SaveTextKey(SceneManager::Instance().currentLevel, TILESET_KEY, Serialize());
}

void ImGuiTileSet::MergeIntoMap() {
    EcsWorld& world = World();
    Entity map = Map();
    if (map == NO_ENTITY) {
        // Without a usable current atlas (none chosen yet, or "Delete current path") the map
        // takes the atlas the painted cells were painted with.
        std::string atlas = HasAtlas() ? texturePath : std::string();
        // The first painted cell decides, since the path is no longer empty after it. If all cells
        // are blank no map is made, and the merge below returns at once.
        for (const GridCell& cell : cells)
            if (atlas.empty() && !cell.Blank()) atlas = cell.texturePath;
        if (!atlas.empty()) map = CreateMap(atlas);
    } else if (HasAtlas()) {
        // The map draws every tile from one atlas: the one the painter paints with now, as
        // the grid shows it.
        auto& sprite = world.GetComponent<SpriteComponent>(map);
        // Tiles keep their atlas rectangles when the picture changes, so those outside the grid
        // are drawn from the new atlas as well.
        if (sprite.texturePath != texturePath) {
            sprite.texturePath = texturePath;
            sprite.texture = TextureManager::Instance().GetTexture(texturePath);
        }
    }
    MergeGridIntoMap();
}

// ---- undo ------------------------------------------------------------------------------------

// The map's text on the first line (empty without a map), the cell count on the second, then
// two lines a cell: its picture's path, and its atlas rectangle.
std::string ImGuiTileSet::UndoText() {
    std::ostringstream text;
    text.precision(9);  // every float reads back exactly
    text << Serialize() << '\n' << cells.size() << '\n';
    // The path has a line of its own because it may hold spaces, which would break reading it with
    // >>.
    for (const GridCell& cell : cells)
        text << cell.texturePath << '\n' << cell.uMin << ' ' << cell.vMin << ' ' << cell.uMax << ' ' << cell.vMax << '\n';
    return text.str();
}

void ImGuiTileSet::RestoreUndoText(const std::string& text) {
    std::istringstream read(text);
    std::string mapText;
    std::getline(read, mapText);
    TileSetRead map;
    std::string problem;
    // An empty line and a line that cannot be parsed are treated alike: the map is removed. The
    // cells are still restored below.
    if (mapText.empty() || !TileSetFromText(mapText, map, problem)) {
        if (Map() != NO_ENTITY) World().DestroyEntity(mapEntity);
        mapEntity = NO_ENTITY;
    } else {
        // An existing map entity is kept and refilled, so its id stays the same through undo; a
        // new one is made only when none is left.
        if (Map() == NO_ENTITY) CreateMap(map.atlasPath);
        auto& sprite = World().GetComponent<SpriteComponent>(mapEntity);
        if (sprite.texturePath != map.atlasPath) {
            sprite.texturePath = map.atlasPath;
            sprite.texture = TextureManager::Instance().GetTexture(map.atlasPath);
        }
        World().GetComponent<TileMapComponent>(mapEntity).tiles = std::move(map.tiles);
    }
    std::size_t count = 0;
    read >> count;
    // Cells are stored without positions and matched by index alone, so a different count means
    // they cannot be matched. The map has already been restored by then.
    if (count != cells.size()) return;  // the grid was built again since
    for (GridCell& cell : cells) {
        std::string path;
        // Skips the line end left behind by the number before it; without this, getline would
        // return an empty path.
        read >> std::ws;
        std::getline(read, path);
        read >> cell.uMin >> cell.vMin >> cell.uMax >> cell.vMax;
        // The texture is looked up only when the path differs, which spares a lookup per cell. The
        // path is set before Blank is asked, so the answer concerns the restored cell.
        if (path != cell.texturePath) {
            cell.texturePath = path;
            cell.texture = cell.Blank() ? Texture{} : TextureManager::Instance().GetTexture(path);
        }
    }
}

void ImGuiTileSet::AddUndoPart() {
    // The callbacks capture nothing and reach the painter through Instance.
    EditorHistory().AddPart({TILES_PART, [] { return Instance().UndoText(); },
                             [](const std::string& text) { Instance().RestoreUndoText(text); }});
}

// ---- the window ------------------------------------------------------------------------------

void ImGuiTileSet::Update() {
    EditorWindowManager& manager = EditorWindowManager::Instance();
    // The window's close button clears isOpen inside Begin, so the closing work is done on the
    // next call. The count is held at 0 because this branch runs again on each call while the
    // window is closed.
    if (!isOpen) {
        manager.tileSetOpenCount = std::max(0, manager.tileSetOpenCount - 1);
        manager.tileSetOpen = false;
        EndStroke();
        return;
    }
    ImGui::SetNextWindowPos(WINDOW_POSITION, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(WINDOW_SIZE, ImGuiCond_FirstUseEver);
    const bool shown = ImGui::Begin(WINDOW_NAME, &isOpen);
    // Cleared before the controls are drawn, so a change made by DropAtlas this frame stays
    // visible until the next open Update.
    textureChanged = false;
    if (shown) {
        ImGui::BeginChild("Tile");
        ImGui::Columns(2, "TileColumns");
        DrawGrid();
        ImGui::NextColumn();
        DrawControls();
        ImGui::Columns(1);
        ImGui::EndChild();
    }
    // ImGui needs End after Begin even when Begin returned false for a collapsed window.
    ImGui::End();
}

// Only the cells in sight are submitted: a 200 x 200 grid would otherwise cost 40,000
// widgets a frame.
void ImGuiTileSet::DrawGrid() {
    // At least 1, so the division below is valid when no grid was built.
    const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
    // Rounds up so a partly filled last row counts: 23 cells at 10 a row make 3 rows.
    const std::size_t rowCount = (cells.size() + perRow - 1) / perRow;
    // Skipped cells do not stretch the scroll area, so its full size is stated up front. It
    // applies to the next window, hence before BeginChild.
    ImGui::SetNextWindowContentSize(ImVec2(std::max(GRID_CONTENT_WIDTH, static_cast<float>(perRow) * CELL_PITCH),
                                           static_cast<float>(rowCount) * CELL_PITCH));
    ImGui::BeginChild("##1", ImVec2(0.f, 0.f), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (cells.empty() || columns <= 0) {
        ImGui::TextUnformatted("No grid: close the painter and open it again from the inspector.");
        ImGui::EndChild();
        return;
    }
    const ImVec2 origin = ImGui::GetCursorStartPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // Gives the first index in sight and the one past the last, clipped to the count. With a pitch
    // of 22, a scroll of 50 and an extent of 100, first is 2 and last is 7, so indices 2 to 7 are
    // drawn.
    const auto span = [](float scroll, float extent, std::size_t count) {
        const auto first = static_cast<std::size_t>(std::max(0.f, std::floor(scroll / CELL_PITCH)));
        const auto last = static_cast<std::size_t>(std::max(0.f, std::ceil((scroll + extent) / CELL_PITCH)));
        return std::pair(std::min(first, count), std::min(last + 1, count));
    };
    const auto [firstColumn, endColumn] = span(ImGui::GetScrollX(), size.x, perRow);
    const auto [firstRowShown, endRow] = span(ImGui::GetScrollY(), size.y, rowCount);
    // Blank cells, painted cells and borders each go to a channel of their own, so each
    // becomes one draw instead of one per cell as the texture changes.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Has to be merged again before EndChild, on this same draw list; the early return above comes
    // before the split.
    draw->ChannelsSplit(GRID_CHANNELS);
    for (std::size_t row = firstRowShown; row < endRow; ++row)
        for (std::size_t column = firstColumn; column < endColumn; ++column) {
            const std::size_t index = row * perRow + column;
            if (index >= cells.size()) break;
            DrawCell(index, {origin.x + static_cast<float>(column) * CELL_PITCH,
                             origin.y + static_cast<float>(row) * CELL_PITCH});
        }
    draw->ChannelsMerge();
    ImGui::EndChild();
}

void ImGuiTileSet::DrawCell(std::size_t index, glm::vec2 topLeft) {
    // Positions are in the child's content space, so the scroll offset is not subtracted here.
    ImGui::SetCursorPos(ImVec2(topLeft.x, topLeft.y));
    // The buttons share one label, so the index is what tells their ids apart.
    ImGui::PushID(static_cast<int>(index));
    const bool clicked = ImGui::InvisibleButton("##cell", ImVec2(CELL_PIXELS, CELL_PIXELS));
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const GridCell& cell = cells[index];
    // Read while the button is still the last item. These are screen coordinates, which the draw
    // list expects, unlike the position set above.
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSetCurrent(cell.Blank() ? BLANK_CHANNEL : PAINTED_CHANNEL);
    // The top corner gets v max and the bottom v min, because v grows upwards in these textures.
    draw->AddImage(Preview(cell.texturePath), low, high, ImVec2(cell.uMin, cell.vMax), ImVec2(cell.uMax, cell.vMin),
                   ImGui::GetColorU32(WHITE));
    draw->ChannelsSetCurrent(BORDER_CHANNEL);
    draw->AddRect(low, high, ImGui::GetColorU32(CELL_BORDER));
    // A click excludes the hover branch, so a clicked cell is handled once. The picture was queued
    // before this, so the change shows on the next frame.
    if (clicked)
        ClickCell(index);
    else if (hovered)
        HoverCell(index);
}

void ImGuiTileSet::DrawControls() {
    const ImVec2 atlasSize(ATLAS_PIXELS, ATLAS_PIXELS);
    const bool atlasShown = texturePath != NO_ATLAS;
    ImGui::TextUnformatted("Current Selected Tile");
    // Without an atlas a dummy of the same size takes the picture's place, so the controls below
    // do not move.
    if (atlasShown)
        ImGui::Image(Preview(texturePath), atlasSize, ImVec2(selection[0], selection[3]),
                     ImVec2(selection[2], selection[1]), WHITE, CELL_BORDER);
    else
        ImGui::Dummy(atlasSize);
    ImGui::TextUnformatted("Current Image");
    if (atlasShown)
        ImGui::Image(Preview(texturePath), atlasSize, ImVec2(0.f, 1.f), ImVec2(1.f, 0.f), WHITE, CELL_BORDER);
    else
        ImGui::Dummy(atlasSize);
    // The popup is for files that are not textures. A texture refused for the "|" in its path gets
    // only the console line from DropAtlas.
    if (const FileRecord* file = DroppedFile(); file && !DropAtlas(*file) && !IsTextureFile(*file))
        ImGui::OpenPopup(TEXTURE_ERROR);
    ErrorPopup(TEXTURE_ERROR, "Error!, Please only put in texture files!");
    DrawAtlasPicker();
    ImGui::TextUnformatted(texturePath.c_str());
    const std::int32_t previousMode = mode;
    ImGui::RadioButton("Single Tile Mode", &mode, SINGLE_TILE_MODE);
    ImGui::SameLine();
    ImGui::RadioButton("Drag Tile Mode", &mode, DRAG_TILE_MODE);
    // Switching modes in the middle of a stroke would otherwise leave its undo step open, as no
    // second drag click would come to end it.
    if (mode != previousMode) EndStroke();
    if (ImGui::Button("Save current TileSet")) SaveTileSet();
    // Changes only the painter's choice: painted cells and the map keep the atlas they have.
    if (ImGui::Button("Delete current path")) texturePath = BLANK_TILE_PATH;
    ImGui::Checkbox("Collision On", &collisionOn);
    ImGui::Checkbox("Delete Tile", &deleteTile);
    ImGui::TextWrapped("When Drag Mode, first click to start drag and second click to stop drag");
}

// Row 0 is the atlas's top row. The frames and the images go to two channels, so the 25
// cells are two draws rather than fifty.
void ImGuiTileSet::DrawAtlasPicker() {
    const bool atlasShown = texturePath != NO_ATLAS;
    const ImTextureID atlas = atlasShown ? Preview(texturePath) : ImTextureID{};
    const float cells = static_cast<float>(ATLAS_CELLS);
    // The frame adds 1 pixel on each side, so a button is 52 pixels wide around a 50 pixel image.
    const ImVec2 frameSize(ATLAS_PIXELS + 2.f * ATLAS_FRAME, ATLAS_PIXELS + 2.f * ATLAS_FRAME);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSplit(PICKER_CHANNELS);
    for (int row = 0; row < ATLAS_CELLS; ++row)
        for (int column = 0; column < ATLAS_CELLS; ++column) {
            if (column > 0) ImGui::SameLine();
            // Gives the ids 0 to 24, one for each atlas cell.
            ImGui::PushID(row * ATLAS_CELLS + column);
            const bool picked = ImGui::InvisibleButton("##atlas", frameSize);
            ImGui::PopID();
            // Asks about the last item, so it must follow the button before any other item is
            // submitted.
            const ImGuiCol frameColour = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                                         : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                                  : ImGuiCol_Button;
            const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
            draw->ChannelsSetCurrent(FRAME_CHANNEL);
            draw->AddRectFilled(low, high, ImGui::GetColorU32(frameColour));
            if (atlasShown) {
                draw->ChannelsSetCurrent(IMAGE_CHANNEL);
                // These bounds must agree with those in PickAtlasCell, or a click would select a
                // different part of the atlas than the one shown.
                const ImVec2 topLeft(static_cast<float>(column) / cells, static_cast<float>(ATLAS_CELLS - row) / cells);
                const ImVec2 bottomRight(static_cast<float>(column + 1) / cells,
                                         static_cast<float>(ATLAS_CELLS - 1 - row) / cells);
                draw->AddImage(atlas, ImVec2(low.x + ATLAS_FRAME, low.y + ATLAS_FRAME),
                               ImVec2(high.x - ATLAS_FRAME, high.y - ATLAS_FRAME), topLeft, bottomRight);
            }
            if (picked) PickAtlasCell(row, column);
        }
    draw->ChannelsMerge();
}

}  // namespace Vantor
