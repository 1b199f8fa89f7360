// The writer thread: what it is handed ends up on disk whole, the newest text of a path wins,
// Wait returns only once the files are written, and a failed write is counted, not lost silently.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/BackgroundWriter.h"
#include "tests/support/FileText.h"

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;

class WriterFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vantor-writer-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(WriterFolder, TheNewestTextOfEachFileIsOnDiskAfterWait) {
    BackgroundWriter writer;
    const fs::path first = folder / "made" / "a.json";  // its folder is made by the writer
    const fs::path second = folder / "b.json";
    for (int i = 0; i < 200; ++i) {
        writer.Write(first.string(), "a" + std::to_string(i) + std::string(4096, 'x'));
        writer.Write(second.string(), "b" + std::to_string(i));
    }
    writer.Wait();
    EXPECT_EQ(ReadAll(first), "a199" + std::string(4096, 'x'));
    EXPECT_EQ(ReadAll(second), "b199");
    EXPECT_GE(writer.Finished(), 2u);
    EXPECT_LE(writer.Finished(), 400u);
    EXPECT_EQ(writer.Failed(), 0u);
    // Only the two files: no temporary file is left beside them.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 3u) << "made/, made/a.json and b.json";
}

TEST_F(WriterFolder, AFailedWriteIsCountedAndTheOthersGoOn) {
    fs::create_directories(folder / "taken");  // a folder where the file should be
    const fs::path good = folder / "good.json";
    {
        BackgroundWriter writer;
        testing::internal::CaptureStderr();
        writer.Write((folder / "taken").string(), "cannot replace a folder");
        writer.Wait();
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "the failure is reported";
        EXPECT_EQ(writer.Failed(), 1u);
        writer.Write(good.string(), "written");
    }  // the writer's end finishes what it was handed
    EXPECT_EQ(ReadAll(good), "written");
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
}

}  // namespace
}  // namespace Vantor::Testing
