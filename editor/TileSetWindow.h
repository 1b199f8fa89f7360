#pragma once
// The tile-set painter: paints a level's background tiles from one 5 x 5 texture atlas.
//
// It covers the area the camera showed when it was opened with a grid of tileSize cells,
// lets the user pick one atlas cell and paint it into grid cells (one click a cell, or in
// drag mode every cell the mouse passes between two clicks), and stores the result as one
// tile-map entity whose TileMapComponent lists the painted tiles. The level keeps the map
// as one text under "Tileset" (engine/graphics/TileMapText.h): the level saver asks for it
// through Serialize, the level loader hands it to Deserialize.
//
// One process-wide instance. The inspector's "TileSet" button calls Init (building the
// grid) and raises the window manager's tileSetOpen; the manager then draws it each editor
// frame. Everything but Update works without a Dear ImGui context.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "editor/IEditable.h"
#include "engine/core/BaseComponent.h"
#include "engine/core/Types.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

struct FileRecord;

// The picture of an empty grid cell, shown whole.
inline const std::string BLANK_TILE_PATH = "Resources/Assets/tile.png";
// The atlas path before one is chosen.
inline const std::string NO_ATLAS = "None";
// The painter's scene part in the editor's history.
inline constexpr const char* TILES_PART = "tile map";
// The atlas is ATLAS_CELLS x ATLAS_CELLS cells.
constexpr int ATLAS_CELLS = 5;
// The map entity's edge of one tile in world units, and its depth.
constexpr float MAP_TILE_SCALE = 61.f;
constexpr std::int32_t MAP_DEPTH = 100;
// A grid of more cells than this (a camera zoomed far out) is not built.
constexpr std::size_t MAX_GRID_CELLS = 512 * 512;

struct GridCell {
    std::string texturePath = BLANK_TILE_PATH;
    float x = 0.f, y = 0.f;  // world position of the cell's centre
    float uMin = 0.f, uMax = 1.f, vMin = 0.f, vMax = 1.f;
    Texture texture;

    bool Blank() const { return texturePath == BLANK_TILE_PATH; }
};

class ImGuiTileSet : public IEditable, public ISerializable {
public:
    static ImGuiTileSet& Instance();

    // Builds the grid over the current view (ViewArea), the map's tiles shown in their cells.
    void Init() override;
    // Draws the painter window; closing it lowers the window manager's open count.
    void Update() override;
    // The map's text form; empty without a map (or one lacking its sprite or tile map).
    std::string Serialize() override;
    // Builds the map from a level's text; what does not read is skipped with one message.
    void Deserialize(const std::string& text) override;
    void DisplayOnInspector() override {}

    // Destroys the map entity (if it exists) and empties the grid: scene clear, "New Scene"
    // and level changes.
    void DropMap();
    // The map entity when it still exists with its components, else NO_ENTITY.
    Entity Map() const;

    // Paints the cell with the selection and the current atlas. False (with a console line,
    // nothing changed) before an atlas is chosen or an atlas cell is picked.
    bool PaintCell(std::size_t index);
    // Makes the cell blank again.
    void ClearCell(std::size_t index);
    // What a click on a cell does: clear it ("Delete Tile") or paint it; in drag mode it
    // also starts or stops dragging.
    void ClickCell(std::size_t index);
    // What the mouse passing over a cell does while dragging.
    void HoverCell(std::size_t index);
    // Makes atlas cell (row from the top, column from the left) the selection.
    void PickAtlasCell(int row, int column);
    // A file dropped on "Current Image": a png or bmp becomes the atlas. False otherwise
    // (nothing changes).
    bool DropAtlas(const FileRecord& file);
    // Merges the grid into the map (creating it first if needed) and writes the map's text
    // under "Tileset" into the current level's file, changing nothing else of the file.
    bool SaveTileSet();
    // Merges the grid into the map's tiles: a painted cell sets (or adds) the tile at its
    // position, a blank cell removes the tile there; the other tiles keep their order.
    void MergeGridIntoMap();

    // The painter's part of the editor's history (TILES_PART): the map's text and every
    // grid cell's picture, as text. Each click on a cell is one step, a drag stroke (from the
    // click that starts it to the one that stops it) is one, and so is "Save current TileSet".
    std::string UndoText();
    // Gives back what UndoText read: the map (made or destroyed as needed) and, while the grid
    // is the one it was read from, the cells.
    void RestoreUndoText(const std::string& text);
    // Registers the part with the editor's history.
    static void AddUndoPart();

    bool isOpen = true;
    bool collisionOn = false;  // stored by its checkbox; painted tiles get no colliders
    bool firstRow = true;
    bool cellFound = false;
    bool deleteTile = false;
    bool textureChanged = false;
    std::int32_t tileSize = 61;
    std::int32_t columns = 0;
    glm::vec2 cursor{0.f, 0.f};
    // uMin, vMin, uMax, vMax; all zero until an atlas cell is picked.
    std::array<float, 4> selection{0.f, 0.f, 0.f, 0.f};
    // min x, min y, max x, max y of the view captured by Init.
    std::array<float, 4> viewRect{0.f, 0.f, 0.f, 0.f};
    std::int32_t rows = 0;
    Texture texture;
    std::string texturePath = NO_ATLAS;
    std::int32_t mode = 0;  // SINGLE_TILE_MODE or DRAG_TILE_MODE
    Entity mapEntity = NO_ENTITY;
    std::vector<GridCell> cells;
    bool dragging = false;
    // A drag stroke's step is open in the history.
    bool strokeOpen = false;

    static constexpr std::int32_t SINGLE_TILE_MODE = 0;
    static constexpr std::int32_t DRAG_TILE_MODE = 1;

private:
    ImGuiTileSet() = default;
    // A usable atlas: one was chosen and it is not the blank cell's picture.
    bool HasAtlas() const { return texturePath != NO_ATLAS && texturePath != BLANK_TILE_PATH; }
    bool SelectionPicked() const { return selection[2] > selection[0] && selection[3] > selection[1]; }
    // Stops dragging, closing the stroke's step.
    void EndStroke();
    // SaveTileSet's change to the scene: the map made if needed, on the current atlas, with
    // the grid merged into it.
    void MergeIntoMap();
    // Creates the map entity with `atlas` as its sprite's texture.
    Entity CreateMap(const std::string& atlas);
    // The grid's size for the captured view, or false (with a console line) when it cannot
    // be built.
    bool GridFits() const;
    void DrawGrid();
    void DrawCell(std::size_t index, glm::vec2 topLeft);
    void DrawControls();
    void DrawAtlasPicker();
};

}  // namespace Vantor
