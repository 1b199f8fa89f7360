// What each shipped level looks like at a few frames of a scripted run, against reference
// pictures checked in under tests/data/pictures: a stuck overlay, a missing layer or a sprite
// drawn in the wrong place changes some region of the picture well beyond what another
// rasteriser's rounding does. The pictures are kept small: each screenshot is reduced to
// 160 x 90 by averaging 8 x 8 blocks, and compared region by region (an 8 x 6 grid), each
// region's mean difference within a tolerance.
//
// To make or renew the references after an intended change of the picture, run this test
// with VANTOR_UPDATE_PICTURES=1 and look at every picture it writes before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "tests/support/GameProcess.h"
#include "tests/support/ShippedLevels.h"

namespace fs = std::filesystem;

namespace {

constexpr int BLOCK = 8;
constexpr int SMALL_WIDTH = 1280 / BLOCK, SMALL_HEIGHT = 720 / BLOCK;
constexpr int GRID_COLUMNS = 8, GRID_ROWS = 6;
// Mean absolute difference per colour value (0-255) a region may show. Rasterisers differ by a
// value or two on edges; a stuck overlay or a missing layer differs by tens.
constexpr double REGION_TOLERANCE = 6.0;

// The run: K (a debug key) unlocks the abilities in the first level too; the character runs
// right, jumps, and teleports to the right; the pictures are taken once the level has faded in,
// while the teleport's flash shows, and two seconds later.
const char* const SCRIPT =
    "5 down K\n6 up K\n"
    "70 down D\n"
    "90 down Space\n91 up Space\n"
    "100 axis RightX 1\n"
    "110 down LMB\n111 up LMB\n"
    "112 axis RightX 0\n"
    "150 up D\n";
const int FRAMES[] = {60, 113, 240};

const fs::path REFERENCES = fs::path(VANTOR_SOURCE_DIR) / "tests/data/pictures";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Empty() const { return rgb.empty(); }
};

Picture Load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

// The screenshot reduced by averaging BLOCK x BLOCK squares; empty unless it is 1280 x 720.
Picture Reduce(const Picture& full) {
    Picture small;
    if (full.width != SMALL_WIDTH * BLOCK || full.height != SMALL_HEIGHT * BLOCK) return small;
    small.width = SMALL_WIDTH;
    small.height = SMALL_HEIGHT;
    small.rgb.resize(static_cast<std::size_t>(SMALL_WIDTH) * SMALL_HEIGHT * 3);
    for (int y = 0; y < SMALL_HEIGHT; ++y)
        for (int x = 0; x < SMALL_WIDTH; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < BLOCK; ++dy)
                    for (int dx = 0; dx < BLOCK; ++dx)
                        sum += full.rgb[((static_cast<std::size_t>(y) * BLOCK + dy) * full.width + x * BLOCK + dx) * 3 + c];
                small.rgb[(static_cast<std::size_t>(y) * SMALL_WIDTH + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (BLOCK * BLOCK));
            }
    return small;
}

// Mean absolute difference of each grid region, row by row.
std::vector<double> RegionDifferences(const Picture& a, const Picture& b) {
    std::vector<double> differences;
    const int regionWidth = SMALL_WIDTH / GRID_COLUMNS, regionHeight = SMALL_HEIGHT / GRID_ROWS;
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            double total = 0.0;
            for (int y = row * regionHeight; y < (row + 1) * regionHeight; ++y)
                for (int x = column * regionWidth; x < (column + 1) * regionWidth; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const std::size_t at = (static_cast<std::size_t>(y) * SMALL_WIDTH + x) * 3 + c;
                        total += std::abs(static_cast<int>(a.rgb[at]) - static_cast<int>(b.rgb[at]));
                    }
            differences.push_back(total / (regionWidth * regionHeight * 3));
        }
    return differences;
}

std::string PictureName(const std::string& level, int frame) {
    std::string name;
    for (char c : level.substr(0, level.rfind('.')))
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return name + "-" + std::to_string(frame) + ".png";
}

class GamePicturesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GamePicturesTest, MatchesItsReferencePictures) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const std::string& level = GetParam();
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-pictures-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "input.txt") << SCRIPT;
    std::vector<std::string> arguments = {"--level",       level, "--frames", "241", "--frame-time", "0.017",
                                          "--skip-drawing", "--cheats", "--input", "input.txt"};
    for (int frame : FRAMES)
        arguments.insert(arguments.end(), {"--screenshot", std::to_string(frame) + ":" + std::to_string(frame) + ".png"});
    // The game finds the shipped Resources/ beside its build folder and reads them in place:
    // nothing in the run writes there.
    int exitCode = -1;
    ASSERT_TRUE(Vantor::Testing::RunGameIn(folder, arguments, exitCode));
    ASSERT_EQ(exitCode, 0);

    const bool update = std::getenv("VANTOR_UPDATE_PICTURES") != nullptr;
    for (int frame : FRAMES) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture shot = Reduce(Load(folder / (std::to_string(frame) + ".png")));
        ASSERT_FALSE(shot.Empty()) << "the screenshot is missing or not 1280 x 720";
        const fs::path reference = REFERENCES / PictureName(level, frame);
        if (update) {
            fs::create_directories(REFERENCES);
            ASSERT_TRUE(stbi_write_png(reference.c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3));
            continue;
        }
        const Picture expected = Load(reference);
        ASSERT_FALSE(expected.Empty()) << reference << " is missing: run with VANTOR_UPDATE_PICTURES=1 to make it";
        ASSERT_EQ(expected.width, shot.width);
        ASSERT_EQ(expected.height, shot.height);
        const std::vector<double> differences = RegionDifferences(shot, expected);
        for (std::size_t region = 0; region < differences.size(); ++region)
            EXPECT_LE(differences[region], REGION_TOLERANCE)
                << "region " << region % GRID_COLUMNS << ", " << region / GRID_COLUMNS << " (column, row) of "
                << reference.filename() << " differs; the run's picture is " << (folder / (std::to_string(frame) + ".png"));
    }
    if (!HasFailure()) fs::remove_all(folder);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Listed, GamePicturesTest, ::testing::ValuesIn(Vantor::Testing::ListedLevels()), TestName);

}  // namespace
