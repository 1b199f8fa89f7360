#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SceneTestSupport.h"
#include "engine/core/AtomicFile.h"
#include "engine/serialization/JsonFile.h"

using namespace Vantor;
using namespace Vantor::Testing;

// Files are replaced by a rename, never rewritten in place: a reader (or a crash) sees the
// whole old file or the whole new one.
TEST(AtomicFile, ReplacesByRenameKeepingModeAndLeavingNoTemporaryFile) {
    ScratchResources scratch;
    const std::string path = "Resources/Levels/Five.json";
    const std::string old = ReadFile(path);
    ::chmod(path.c_str(), 0640);
    const int oldFile = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(oldFile, 0);

    ASSERT_TRUE(WriteFileAtomically(path, "{}"));
    EXPECT_EQ(ReadFile(path), "{}");
    std::string seen(old.size(), '\0');
    EXPECT_EQ(::pread(oldFile, seen.data(), seen.size(), 0), static_cast<ssize_t>(old.size()));
    EXPECT_EQ(seen, old);  // the old file was not truncated or overwritten
    ::close(oldFile);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    for (const auto& entry : std::filesystem::directory_iterator("Resources/Levels"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(AtomicFile, FailureLeavesNothingBehind) {
    ScratchResources scratch;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically("Resources/Nowhere/x.json", "{}"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Resources/Nowhere/x.json"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Resources/Nowhere"));
}
