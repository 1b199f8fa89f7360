// The tile-set painter without its window: the grid over the view, painting, the merge into
// the map, the "Tileset" text it saves and loads, and what it does with bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "editor/InspectorRules.h"
#include "editor/TileSetWindow.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/FileText.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

// The path is relative, so the same text finds the picture under the source tree, in the test's
// own folder and in the saved "Tileset" text.
constexpr const char* ATLAS = "Resources/Assets/TilesForest.png";
constexpr const char* LEVEL = "Level 9.json";

using Vantor::Testing::ReadAll;

// Each test runs with a temporary folder as its working directory, because the level and atlas
// paths are relative. The painter is one object for the whole process, so SetUp resets the fields
// that an earlier test may have changed.
class TileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests of one process share the name, so the folder is emptied first.
        folder = fs::path(::testing::TempDir()) / ("vantor-tileset-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Resources/Levels");
        fs::create_directories(folder / "Resources/Assets");
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / ATLAS, folder / ATLAS);
        previous = fs::current_path();
        // The old directory has to be read before this line, or TearDown could not return to it.
        fs::current_path(folder);
        painter().DropMap();
        painter().texturePath = NO_ATLAS;
        painter().selection = {0.f, 0.f, 0.f, 0.f};
        painter().mode = ImGuiTileSet::SINGLE_TILE_MODE;
        painter().deleteTile = false;
        // Cleared after DropMap, so a line written during the reset cannot satisfy a later
        // ConsoleSays.
        ConsoleLines().clear();
        SceneManager::Instance().currentLevel = LEVEL;
    }
    void TearDown() override {
        painter().DropMap();
        // Leave the folder before removing it: some platforms refuse to delete a working
        // directory, and the next test would start in one that is gone.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    static ImGuiTileSet& painter() { return ImGuiTileSet::Instance(); }

    // Opens the painter over a view from (minX, minY) to (maxX, maxY).
    static void Open(float minX, float minY, float maxX, float maxY) {
        // The bounds must be set before Init, which lays the grid over them.
        AABB& view = ViewArea::Instance().bounds;
        view.min = {minX, minY};
        view.max = {maxX, maxY};
        painter().Init();
    }

    // An ASSERT in a helper returns from the helper alone: after a refused atlas the calling test
    // goes on, with no cell picked.
    static void ChooseAtlas(int row, int column) {
        ASSERT_TRUE(painter().DropAtlas(MakeFileRecord("Resources/Assets", "TilesForest.png")));
        painter().PickAtlasCell(row, column);
    }

    // The reference points into the map's component, so it needs a live map and must not be kept
    // across a load or a deletion.
    static std::vector<Tile>& MapTiles() { return World().GetComponent<TileMapComponent>(painter().Map()).tiles; }

    static bool ConsoleSays(const std::string& text) {
        for (const std::string& line : ConsoleLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    fs::path previous;
};

TEST_F(TileSetTest, TheGridSnapsToTileSizeMultiplesAndCoversTheView) {
    Open(-100.f, -50.f, 100.f, 50.f);
    const auto& cells = painter().cells;
    ASSERT_FALSE(cells.empty());
    // -100 / 61 rounds (halves away from zero) to -2: the first cell is at -122; 50 gives 61.
    EXPECT_EQ(cells.front().x, -122.f);
    EXPECT_EQ(cells.front().y, 61.f);
    // Columns step by 61 from -100 while left of 100: -100, -39, 22, 83.
    EXPECT_EQ(painter().columns, 4);
    EXPECT_EQ(cells[1].x, -61.f);
    // Rows step down from 50 while above -50: 50, -11, -72.
    EXPECT_EQ(painter().rows, 2);
    // The row count covers the two lines that start above the lower edge; one more line of cells
    // is laid below them. The size is columns * (rows + 1) = 4 * 3.
    ASSERT_EQ(cells.size(), 12u);
    // Cells run left to right, then downwards, so the last is the lower right one: -122 + 3 * 61 =
    // 61 across and 61 - 2 * 61 = -61 down.
    EXPECT_EQ(cells.back().x, 61.f);
    EXPECT_EQ(cells.back().y, -61.f);
    for (const GridCell& cell : cells) EXPECT_TRUE(cell.Blank());
}

TEST_F(TileSetTest, AViewAWholeNumberOfCellsWideStillGetsItsLowerRows) {
    // Exactly two cells each way. Columns start at 0 and 61, as 122 is no longer left of the edge;
    // rows start at 122 and 61, as 0 is no longer above it. With the extra line that is 2 * 3 = 6
    // cells.
    Open(0.f, 0.f, 122.f, 122.f);
    EXPECT_EQ(painter().columns, 2);
    EXPECT_EQ(painter().rows, 2);
    EXPECT_EQ(painter().cells.size(), 6u);
}

TEST_F(TileSetTest, AViewTooLargeOrTooFarOutBuildsNoGrid) {
    // The first view is centred but 200000 units wide, about 3279 cells a side; the second lies
    // one to two million units out on the negative side.
    for (const auto& [low, high] : {std::pair(-1e5f, 1e5f), std::pair(-2e6f, -1e6f)}) {
        ConsoleLines().clear();
        Open(low, low, high, high);
        EXPECT_TRUE(painter().cells.empty()) << low;
        EXPECT_TRUE(ConsoleSays("the tile-set grid is not built")) << low;
    }
}

TEST_F(TileSetTest, PaintingNeedsAnAtlasAndAPickedCell) {
    Open(0.f, 0.f, 122.f, 61.f);
    EXPECT_FALSE(painter().PaintCell(0));
    EXPECT_TRUE(ConsoleSays("choose an atlas first"));
    ASSERT_TRUE(painter().DropAtlas(MakeFileRecord("Resources/Assets", "TilesForest.png")));
    // The selection is still empty: no sliver of the atlas is painted.
    EXPECT_FALSE(painter().PaintCell(0));
    EXPECT_TRUE(ConsoleSays("pick a tile of the atlas first"));
    EXPECT_TRUE(painter().cells[0].Blank());

    painter().PickAtlasCell(1, 3);
    ASSERT_TRUE(painter().PaintCell(0));
    const GridCell& cell = painter().cells[0];
    EXPECT_EQ(cell.texturePath, ATLAS);
    // Row 1 from the top, column 3: u 0.6 to 0.8, v 0.6 to 0.8.
    EXPECT_FLOAT_EQ(cell.uMin, 0.6f);
    EXPECT_FLOAT_EQ(cell.uMax, 0.8f);
    EXPECT_FLOAT_EQ(cell.vMin, 0.6f);
    EXPECT_FLOAT_EQ(cell.vMax, 0.8f);
}

TEST_F(TileSetTest, OnlyPictureFilesBecomeTheAtlas) {
    ChooseAtlas(0, 0);
    EXPECT_FALSE(painter().DropAtlas(MakeFileRecord("Resources/Levels", "Level 1.json")));
    // The extension is a picture's, but '|' separates the fields of the saved text, so such a path
    // could not be read back whole.
    EXPECT_FALSE(painter().DropAtlas(MakeFileRecord("Resources/Assets", "a|b.png")));
    EXPECT_EQ(painter().texturePath, ATLAS);
}

TEST_F(TileSetTest, DragModePaintsEveryHoveredCellBetweenTwoClicksAndDeleteTileClears) {
    // This view gives five columns, so indices 0 to 4 are the top line of cells.
    Open(0.f, 0.f, 305.f, 61.f);
    ChooseAtlas(0, 0);
    painter().mode = ImGuiTileSet::DRAG_TILE_MODE;
    painter().HoverCell(0);
    EXPECT_TRUE(painter().cells[0].Blank()) << "no drag before the first click";
    // The first click starts the stroke and paints its own cell; the second paints cell 4 and ends
    // it. The hover over cell 0 afterwards has no effect, so 1 to 4 are filled.
    painter().ClickCell(1);
    for (std::size_t i : {2u, 3u}) painter().HoverCell(i);
    painter().ClickCell(4);
    painter().HoverCell(0);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(painter().cells[i].Blank(), i == 0) << i;

    // Clicks and hovers now clear instead of paint. The stroke from cell 2 to cell 3 is over
    // before cell 4 is hovered, which therefore keeps its tile.
    painter().deleteTile = true;
    painter().ClickCell(2);
    painter().HoverCell(3);
    painter().ClickCell(3);
    painter().HoverCell(4);
    EXPECT_TRUE(painter().cells[2].Blank());
    EXPECT_TRUE(painter().cells[3].Blank());
    EXPECT_FALSE(painter().cells[4].Blank());
}

TEST_F(TileSetTest, SavingWritesOnlyTheTilesetKeyAndClearingTwoOfFiveRemovesExactlyThose) {
    // SaveTileSet needs an existing level file to write into. Its text is kept for the comparison
    // with the saved one.
    ASSERT_TRUE(SceneManager::Instance().objectFactory.CreateLevelFile("Resources/Levels/" + std::string(LEVEL), 1));
    const std::string before = ReadAll(fs::path("Resources/Levels") / LEVEL);
    Open(0.f, 0.f, 305.f, 61.f);
    ChooseAtlas(4, 2);
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(painter().PaintCell(i));
    ASSERT_TRUE(painter().SaveTileSet());

    const Entity map = painter().Map();
    ASSERT_NE(map, NO_ENTITY);
    const auto& transform = World().GetComponent<TransformComponent>(map);
    // The map entity stays at the origin with the scale of one tile; the tiles carry their own
    // world positions.
    EXPECT_EQ(transform.position, glm::vec2(0.f, 0.f));
    EXPECT_EQ(transform.scale, glm::vec2(61.f, 61.f));
    EXPECT_EQ(transform.z, 100);
    EXPECT_EQ(World().GetComponent<SpriteComponent>(map).texturePath, ATLAS);
    // The grid has ten cells, but the five blank ones give no tile.
    ASSERT_EQ(MapTiles().size(), 5u);

    const std::string text = painter().Serialize();
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // test. A record holds the position, the u range and the v range, and ends with '|'. Row 4 is
    // the lowest, so v runs from 0 to 0.2; column 2 gives u from 0.4 to 0.6.
    EXPECT_EQ(text.rfind(std::string(ATLAS) + "|0,61;0.4,0.6;0,0.2;|61,61;", 0), 0u) << text;
    // The file differs from before only in the "Tileset" value (the writer re-indents it).
    rapidjson::Document old, now;
    old.Parse(before.c_str());
    // Parse copies the strings it reads, so the temporary text may die at the end of the line.
    now.Parse(ReadAll(fs::path("Resources/Levels") / LEVEL).c_str());
    ASSERT_TRUE(old.IsObject() && now.IsObject());
    // Equal counts let both iterators walk in step without b passing its end. Comparing by
    // position also pins the order of the keys.
    ASSERT_EQ(now.MemberCount(), old.MemberCount());
    for (auto a = old.MemberBegin(), b = now.MemberBegin(); a != old.MemberEnd(); ++a, ++b) {
        ASSERT_STREQ(a->name.GetString(), b->name.GetString());
        if (std::string(a->name.GetString()) == "Tileset")
            EXPECT_EQ(b->value.GetString(), text);
        else
            EXPECT_TRUE(a->value == b->value) << a->name.GetString();
    }

    // A save must also take tiles out of the map when their cells were cleared. Cells 0, 2 and 4
    // remain, at x 0, 2 * 61 = 122 and 4 * 61 = 244.
    painter().ClearCell(1);
    painter().ClearCell(3);
    ASSERT_TRUE(painter().SaveTileSet());
    ASSERT_EQ(MapTiles().size(), 3u);
    const float kept[] = {0.f, 122.f, 244.f};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(MapTiles()[i].x, kept[i]) << i;
}

// Each click, each drag stroke and each "Save current TileSet" is one step; undo gives back
// the cells and the map as they were.
TEST_F(TileSetTest, ClicksStrokesAndSavesAreUndoSteps) {
    ASSERT_TRUE(SceneManager::Instance().objectFactory.CreateLevelFile("Resources/Levels/" + std::string(LEVEL), 1));
    ImGuiTileSet::AddUndoPart();
    EditHistory& history = EditorHistory();
    // The history outlives a single test; the counts below need it to start empty.
    history.Clear();
    Open(0.f, 0.f, 305.f, 61.f);
    ChooseAtlas(0, 0);
    painter().ClickCell(0);
    EXPECT_EQ(history.UndoCount(), 1u);
    painter().mode = ImGuiTileSet::DRAG_TILE_MODE;
    painter().ClickCell(1);
    for (std::size_t i : {2u, 3u}) painter().HoverCell(i);
    EXPECT_EQ(history.UndoCount(), 1u) << "the stroke is one step when it ends";
    painter().ClickCell(4);
    EXPECT_EQ(history.UndoCount(), 2u);
    ASSERT_TRUE(painter().SaveTileSet());
    ASSERT_EQ(history.UndoCount(), 3u);
    const std::string saved = painter().Serialize();

    // The undos run backwards: first the save, which takes the map away but leaves the cells
    // painted, then the stroke, which leaves cell 0, then the first click.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(painter().Map(), NO_ENTITY) << "the save made the map";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(painter().cells[i].Blank()) << i;
    ASSERT_TRUE(history.Undo());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(painter().cells[i].Blank(), i != 0) << i;
    ASSERT_TRUE(history.Undo());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(painter().cells[i].Blank()) << i;
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(history.Redo());
    EXPECT_EQ(painter().Serialize(), saved);
    // Cell 2 was painted by a hover. Column 0 ends at u = 1 / 5, so this shows that redo restores
    // the tile's contents and not just a filled cell.
    EXPECT_EQ(painter().cells[2].uMax, 0.2f);
}

// The map's tiles are kept in no entity record: the history keeps them itself, so the next
// save still writes them.
TEST_F(TileSetTest, DeletingTheTileMapAndUndoingGivesBackItsTiles) {
    ASSERT_TRUE(SceneManager::Instance().objectFactory.CreateLevelFile("Resources/Levels/" + std::string(LEVEL), 1));
    Open(0.f, 0.f, 305.f, 61.f);
    ChooseAtlas(1, 3);
    for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(painter().PaintCell(i));
    ASSERT_TRUE(painter().SaveTileSet());
    const std::string saved = painter().Serialize();
    EditHistory& history = EditorHistory();
    // With the earlier steps gone, the single Undo below can only be that of the deletion.
    history.Clear();

    const Entity map = painter().Map();
    // The recording has to come before the deletion is carried out, while the map still has tiles
    // to keep.
    history.RecordDeleting({map});
    World().QueueEntityDeletion(map);
    World().ProcessEntityDeletions();
    EXPECT_EQ(painter().Map(), NO_ENTITY);
    ASSERT_TRUE(history.Undo());
    ASSERT_NE(painter().Map(), NO_ENTITY);
    EXPECT_EQ(MapTiles().size(), 4u);
    EXPECT_EQ(painter().Serialize(), saved);
}

TEST_F(TileSetTest, TheLevelLoadRebuildsTheMapAndClearingTheSceneDropsIt) {
    ASSERT_TRUE(SceneManager::Instance().objectFactory.CreateLevelFile("Resources/Levels/" + std::string(LEVEL), 1));
    Open(0.f, 0.f, 183.f, 61.f);
    ChooseAtlas(0, 1);
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(painter().PaintCell(i));
    ASSERT_TRUE(painter().SaveTileSet());
    const std::string saved = painter().Serialize();
    // A copy, because the load below replaces the map that the reference points into.
    const std::vector<Tile> tiles = MapTiles();

    ASSERT_TRUE(SceneManager::Instance().LoadLevel(LEVEL));
    ASSERT_NE(painter().Map(), NO_ENTITY);
    EXPECT_EQ(painter().Serialize(), saved);
    EXPECT_EQ(MapTiles().size(), tiles.size());
    EXPECT_EQ(painter().texturePath, ATLAS);
    // Reopening shows the map's tiles in their cells.
    Open(0.f, 0.f, 183.f, 61.f);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(painter().cells[i].Blank()) << i;

    const Entity map = painter().Map();
    SceneManager::Instance().ClearScene();
    // The stored id is read directly. Map() also answers NO_ENTITY for an id that no longer fits,
    // which would hide a painter still holding a stale one.
    EXPECT_EQ(painter().mapEntity, NO_ENTITY);
    EXPECT_FALSE(World().IsAlive(map));
    EXPECT_TRUE(painter().cells.empty());
    EXPECT_EQ(painter().Serialize(), "");
}

TEST_F(TileSetTest, AMissingAtlasKeepsTheTilesAndBadRecordsAreLeftOut) {
    // The atlas path stands before the first '|', then one record per tile. The second record's u
    // starts at -1, outside 0 to 1, so it is left out; the tiles at 0 and 122 stay although the
    // picture is missing.
    painter().Deserialize("Resources/Assets/Gone.png|0,0;0,0.2;0.8,1;|61,0;-1,0.2;0.8,1;|122,0;0.2,0.4;0.8,1;|");
    ASSERT_NE(painter().Map(), NO_ENTITY);
    EXPECT_TRUE(ConsoleSays("names the atlas \"Resources/Assets/Gone.png\", which does not exist"));
    EXPECT_TRUE(ConsoleSays("1 unusable tile record(s) (tile 2: its atlas rectangle lies outside the atlas)"));
    ASSERT_EQ(MapTiles().size(), 2u);
    EXPECT_EQ(MapTiles()[1].x, 122.f);

    // Without this the first map would still be there, and Map() could not show what the second
    // text does.
    painter().DropMap();
    ConsoleLines().clear();
    painter().Deserialize("|0,0;0,0.2;0.8,1;|");
    EXPECT_EQ(painter().Map(), NO_ENTITY);
    EXPECT_TRUE(ConsoleSays("names no atlas; no tile map is made"));
}

TEST_F(TileSetTest, AMapDestroyedBehindThePaintersBackIsForgottenNotUsed) {
    painter().Deserialize(std::string(ATLAS) + "|0,0;0,0.2;0.8,1;|");
    const Entity map = painter().Map();
    ASSERT_NE(map, NO_ENTITY);
    // The entity is destroyed without telling the painter, which still holds its id.
    World().DestroyEntity(map);
    // The id goes to an entity of another kind.
    const Entity other = World().CreateEntity();
    World().AddComponent(other, TransformComponent{});
    // Being alive is not enough: the new entity has no TileMapComponent, so Map() has to reject it
    // even under the old id.
    EXPECT_EQ(painter().Map(), NO_ENTITY);
    EXPECT_EQ(painter().Serialize(), "");
    painter().DropMap();
    EXPECT_TRUE(World().IsAlive(other)) << "dropping the map never destroys someone else's entity";
}

TEST_F(TileSetTest, ASaveIntoAMissingOrBrokenLevelFileChangesNothing) {
    Open(0.f, 0.f, 61.f, 61.f);
    ChooseAtlas(0, 0);
    ASSERT_TRUE(painter().PaintCell(0));
    EXPECT_FALSE(painter().SaveTileSet());
    EXPECT_FALSE(fs::exists(fs::path("Resources/Levels") / LEVEL));
    // The temporary stream is closed at the end of the statement, so the save meets the whole
    // broken text. Comparing the text afterwards shows that a file which does not parse is not
    // rewritten.
    std::ofstream(fs::path("Resources/Levels") / LEVEL) << "{\"Tileset\": ";
    EXPECT_FALSE(painter().SaveTileSet());
    EXPECT_EQ(ReadAll(fs::path("Resources/Levels") / LEVEL), "{\"Tileset\": ");
    EXPECT_TRUE(ConsoleSays("could not save the \"Tileset\" of \"Level 9.json\""));
}

}  // namespace
}  // namespace Vantor
