// The tile-set painter through the real executable: open it from the inspector, pick an
// atlas cell, paint a 3 x 2 area, save; the level file's "Tileset" text then loads back to
// the same tiles and the same picture.
//
// Runs on a copy of Resources/ with the fixture level "Level 2.json" (camera at the origin,
// zoom 1), whose "Tileset" names the forest atlas with no tiles yet. Without imgui.ini the
// windows take their first-use layout on the 1280 x 720 display; the points below are that
// layout's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LEVEL = "Level 2.json";
constexpr const char* ATLAS = "Resources/Assets/TilesForest.png";
constexpr const char* TILESET_BUTTON = "1060 396";  // the inspector's, nothing selected
constexpr const char* ATLAS_ROW0_COLUMN1 = "1055 221";
constexpr const char* SAVE_BUTTON = "1045 525";
constexpr const char* CURRENT_IMAGE = "995 165";
constexpr const char* ERROR_POPUP_CLOSE = "517 378";
// The project window's "Resources/Levels" and the file window's first entry.
constexpr const char* LEVELS_FOLDER = "60 635";
constexpr const char* FIRST_FILE = "300 566";
// Grid cell (column c, row r) of the painter is at (GRID_X + 22 c, GRID_Y + 22 r) on screen;
// the grid starts at the view's top left, so that cell's centre is at world
// ((c - 16) * 61, (9 - r) * 61) for the view from (-1000, -562.5) to (1000, 562.5).
constexpr int GRID_X = 671, GRID_Y = 58, CELL_PITCH = 22;
constexpr int FIRST_COLUMN = 8, FIRST_ROW = 8, COLUMNS = 3, ROWS = 2;
// The game's picture fills the viewport from (264, 93), 752 x 409 pixels, for the view above:
// world (x, y) is at window (264 + 0.376 (x + 1000), 93 + 0.3636 (562.5 - y)). The painted
// area is world x -518.5 to -335.5, y -30.5 to 91.5; the box below stays two pixels inside it.
constexpr int AREA_LEFT = 447, AREA_RIGHT = 512, AREA_TOP = 266, AREA_BOTTOM = 307;

using Vantor::Testing::ReadAll;

std::string Click(int frame, const std::string& point) {
    return std::to_string(frame) + " mouse " + point + "\n" + std::to_string(frame + 1) + " down LMB\n" +
           std::to_string(frame + 2) + " up LMB\n";
}

std::string Cell(int column, int row) {
    return std::to_string(GRID_X + CELL_PITCH * column) + " " + std::to_string(GRID_Y + CELL_PITCH * row);
}

using Vantor::Testing::RegionDifference;

class TileSetPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-tileset-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
        std::string level = ReadAll(fs::path(VANTOR_SOURCE_DIR) / "tests/data/editor" / LEVEL);
        const std::string empty = "\"Tileset\": \"\"";
        ASSERT_NE(level.find(empty), std::string::npos);
        level.replace(level.find(empty), empty.size(), "\"Tileset\": \"" + std::string(ATLAS) + "|\"");
        std::ofstream(LevelPath(), std::ios::binary) << level;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path LevelPath() const { return folder / "Resources/Levels" / LEVEL; }

    int Run(const std::string& script, std::vector<std::string> arguments) {
        std::ofstream(folder / "input.txt") << script;
        arguments.insert(arguments.begin(),
                         {"--editor", "--level", LEVEL, "--frame-time", "0.017", "--input", "input.txt"});
        int exitCode = -1;
        if (!Vantor::Testing::RunGameIn(folder, arguments, exitCode)) return -1;
        errors = ReadAll(folder / "stderr.txt");
        return exitCode;
    }

    std::string SavedTileSet() const {
        rapidjson::Document level;
        level.Parse(ReadAll(LevelPath()).c_str());
        if (!level.IsObject() || !level.HasMember("Tileset") || !level["Tileset"].IsString()) return "(no Tileset)";
        return level["Tileset"].GetString();
    }

    fs::path folder;
    std::string errors;
};

TEST_F(TileSetPainterTest, APainted3By2AreaSavesAndLoadsBackToTheSameTilesAndPicture) {
    std::string script = Click(2, TILESET_BUTTON) + Click(6, ATLAS_ROW0_COLUMN1);
    int frame = 10;
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column, frame += 4)
            script += Click(frame, Cell(FIRST_COLUMN + column, FIRST_ROW + row));
    script += Click(frame, SAVE_BUTTON);
    ASSERT_EQ(Run(script, {"--frames", "40", "--screenshot", "9:before.png", "--screenshot", "38:painted.png"}), 0)
        << errors;

    // Atlas cell row 0, column 1: u 0.2 to 0.4, v 0.8 to 1 (the atlas's top row).
    std::string expected = std::string(ATLAS) + "|";
    for (const char* y : {"61", "0"})
        for (const char* x : {"-488", "-427", "-366"})
            expected += std::string(x) + "," + y + ";0.2,0.4;0.8,1;|";
    EXPECT_EQ(SavedTileSet(), expected) << errors;
    EXPECT_NE(errors.find("saved the \"Tileset\" of \"Level 2.json\""), std::string::npos) << errors;

    // A fresh start loads the text back: the same tiles, and the same picture where they are.
    ASSERT_EQ(Run("", {"--frames", "6", "--screenshot", "4:loaded.png"}), 0) << errors;
    const auto areaDifference = [this](const char* a, const char* b) {
        return RegionDifference(folder / a, folder / b, AREA_LEFT, AREA_TOP, AREA_RIGHT, AREA_BOTTOM);
    };
    EXPECT_GT(areaDifference("painted.png", "before.png"), 20.0) << "the painted tiles show in the game's picture";
    EXPECT_LT(areaDifference("loaded.png", "painted.png"), 1.0);
    // Saving the whole level writes the same text again.
    ASSERT_EQ(Run("3 down Ctrl\n4 down S\n5 up S\n6 up Ctrl\n", {"--frames", "9"}), 0) << errors;
    EXPECT_EQ(SavedTileSet(), expected);
}

TEST_F(TileSetPainterTest, AFileThatIsNoPictureDroppedAsTheAtlasIsRefused) {
    std::string script = Click(2, TILESET_BUTTON) + Click(6, LEVELS_FOLDER);
    // "Level 1.json" dragged from the file window onto "Current Image".
    script += "10 mouse " + std::string(FIRST_FILE) + "\n11 down LMB\n12 mouse 500 500\n13 mouse " + CURRENT_IMAGE +
              "\n14 mouse " + CURRENT_IMAGE + "\n15 up LMB\n";
    // Once the error popup is closed, a cell clicked is still painted from the forest atlas.
    script += Click(18, ERROR_POPUP_CLOSE) + Click(22, ATLAS_ROW0_COLUMN1) + Click(26, Cell(0, 0)) +
              Click(30, SAVE_BUTTON);
    ASSERT_EQ(Run(script, {"--frames", "36"}), 0) << errors;
    EXPECT_NE(errors.find("\"Level 1.json\" is not a png or bmp texture; the atlas is unchanged"), std::string::npos)
        << errors;
    EXPECT_EQ(SavedTileSet().rfind(std::string(ATLAS) + "|-976,549;0.2,0.4;0.8,1;|", 0), 0u) << SavedTileSet();
}

}  // namespace
