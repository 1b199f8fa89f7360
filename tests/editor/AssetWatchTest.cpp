// Loaded asset files changed on disk while the editor runs: a changed image is read again,
// files nobody loaded are left alone, and a file that no longer reads keeps what was loaded
// while the console names it.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/AssetWatch.h"
#include "editor/EditorLog.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

// Writes a plain RGBA image with every byte at 200, so two versions of a file differ only in size
// and the test can tell them apart by width. A failed ASSERT here leaves only this helper; the
// calling test runs on.
void WriteImage(const std::string& path, int width, int height) {
    const std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height) * 4, 200);
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

bool ConsoleSays(const std::string& text, const std::string& also) {
    for (const std::string& line : ConsoleLines())
        if (line.find(text) != std::string::npos && line.find(also) != std::string::npos) return true;
    return false;
}

TEST(AssetWatchTest, ALoadedImageThatChangedIsReadAgainAndABrokenOneIsNamed) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-assetwatch-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string image = (folder / "tile.png").string(), unloaded = (folder / "unloaded.png").string();
    WriteImage(image, 1, 1);
    WriteImage(unloaded, 1, 1);
    TextureManager& textures = TextureManager::Instance();
    // Asking for the image is what loads it. The test never asks for the second file, so that one
    // must stay unwatched.
    ASSERT_EQ(textures.GetTexture(image).width, 1);
    ConsoleLines().clear();
    AssetWatch& watch = AssetWatch::Instance();
    // The watch is shared by the whole process, so it is reset to make the next Check the first
    // look.
    watch.Reset();
    EXPECT_EQ(watch.Check(), 0) << "the first look only notes the files";

    WriteImage(image, 3, 2);
    WriteImage(unloaded, 4, 4);
    EXPECT_EQ(watch.Check(), 1) << "only loaded files are watched";
    EXPECT_EQ(textures.GetTexture(image).width, 3);
    EXPECT_TRUE(ConsoleSays("was read again", image));
    EXPECT_FALSE(textures.IsCached(unloaded));
    EXPECT_EQ(watch.Check(), 0) << "nothing changed since";

    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Check runs.
    std::ofstream(image, std::ios::binary | std::ios::trunc) << "not an image";
    // A failed read counts as well: Check returns 1 although the width stays 3.
    EXPECT_EQ(watch.Check(), 1);
    EXPECT_EQ(textures.GetTexture(image).width, 3) << "the old image stays";
    EXPECT_TRUE(ConsoleSays("did not read", image)) << "and the console says why, naming the file";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace Vantor
