#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A writer killed between naming its temporary file and the rename leaves that file behind;
// the next write into the folder removes it, and only files of exactly that form whose
// writer is gone.
TEST(AtomicFile, NextWriteRemovesTheLeftoversOfDeadWritersOnly) {
    ScratchResources scratch;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {TemporaryFileName("Five.json", child, "aB3dE9"), true},
        {TemporaryFileName("Other.json", child, "000000"), true},  // any file of the folder
        {TemporaryFileName("Five.json", ::getpid(), "aB3dE9"), false},  // a live writer's
        {"Five.json.tmp-aB3dE9", false},                                 // not the writer's form
        {".Five.json.tmp-" + dead + "-aB3dE", false},
        {".Five.json.tmp-" + dead + "-aB3dE9x", false},
        {".Five.json.tmp-x" + dead + "-aB3dE9", false},
        {".Five.json.tmp--aB3dE9", false},
        {"Five.json.tmp-" + dead + "-aB3dE9", false},
        {".tmp-" + dead + "-aB3dE9", false},
    };
    for (const Case& entry : cases) WriteFile("Resources/Levels/" + entry.name, "left");
    std::filesystem::create_directory("Resources/Levels/" + TemporaryFileName("Dir", child, "aaaaaa"));

    ASSERT_TRUE(WriteFileAtomically("Resources/Levels/Five.json", "{}"));
    for (const Case& entry : cases)
        EXPECT_EQ(std::filesystem::exists("Resources/Levels/" + entry.name), !entry.removed) << entry.name;
    EXPECT_TRUE(std::filesystem::is_directory("Resources/Levels/" + TemporaryFileName("Dir", child, "aaaaaa")));
    long pid = 0;
    EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName("Five.json", 12345, "aB3dE9"), pid));
    EXPECT_EQ(pid, 12345);
}
