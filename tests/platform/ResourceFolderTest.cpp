/*
 * Builds a small folder tree on disk and checks which folder FindResourceRoot picks, given the
 * current folder and the executable's folder. The fixture makes the tree before a test and deletes
 * it afterwards, so a test can add folders without affecting the next. The current folder comes
 * first, then the executable's folder and its parents, and an installed bin folder also leads to
 * its shared data.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ResourceFolder.h"

using namespace Vantor;
namespace fs = std::filesystem;

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing, and deleting,
        // one tree.
        root = fs::path(::testing::TempDir()) / ("resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "game" / "Resources");
        fs::create_directories(root / "game" / "build" / "bin");
        fs::create_directories(root / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(ResourceFolderTest, CurrentFolderWinsWhenItHoldsResources) {
    EXPECT_EQ(FindResourceRoot(root / "game", root / "game" / "build"), root / "game");
}

TEST_F(ResourceFolderTest, OtherwiseTheExecutableFolderOrItsNearestParent) {
    fs::create_directories(root / "game" / "build" / "Resources");
    EXPECT_EQ(FindResourceRoot(root / "elsewhere", root / "game" / "build"), root / "game" / "build");
    // bin holds no Resources, so the search climbs one step and stops at build.
    EXPECT_EQ(FindResourceRoot(root / "elsewhere", root / "game" / "build" / "bin"), root / "game" / "build");
}

TEST_F(ResourceFolderTest, ParentsAreSearchedFromTheBuildFolderUp) {
    EXPECT_EQ(FindResourceRoot(root / "elsewhere", root / "game" / "build" / "bin"), root / "game");
}

TEST_F(ResourceFolderTest, NothingWhenNoFolderHoldsResources) {
    EXPECT_FALSE(FindResourceRoot(root / "elsewhere", root / "elsewhere").has_value());
    EXPECT_FALSE(FindResourceRoot(root / "elsewhere", fs::path()).has_value());
}

// PREFIX/bin/vantor finds PREFIX/share/vantor/Resources from any folder; a Resources/ in
// the folder it is started from still wins.
TEST_F(ResourceFolderTest, AnInstalledExecutableFindsItsSharedData) {
    const fs::path prefix = root / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "vantor" / "Resources");
    EXPECT_EQ(InstalledDataFolder(prefix / "bin"), prefix / "share" / "vantor");
    EXPECT_EQ(FindResourceRoot(root / "elsewhere", prefix / "bin"), prefix / "share" / "vantor");
    EXPECT_EQ(FindResourceRoot(root / "game", prefix / "bin"), root / "game");
}
