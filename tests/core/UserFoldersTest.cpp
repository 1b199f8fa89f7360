/*
 * Checks where the user's data, config and state folders lie, how they are created and when the
 * program's own files go there. Paths come from the environment: the folder's own XDG variable
 * when it holds an absolute path, otherwise a default below HOME. The creation tests therefore
 * point HOME into a scratch folder, so that nothing touches the real one. Whether the run counts
 * as installed is a switch for the whole process, and the test that turns it on turns it off
 * again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/UserFolders.h"

using namespace Vantor;
namespace fs = std::filesystem;

namespace {

// Each test runs in its own process, so changing the environment here touches no other test.
void SetOrClear(const char* variable, const char* value) {
    // Unset and empty are different states: nullptr removes the variable, while "" leaves it set
    // without a value, and the table below needs both.
    if (value == nullptr) {
        ::unsetenv(variable);
    } else {
        ::setenv(variable, value, 1);
    }
}

struct PathCase {
    const char* label;
    UserFolder folder;
    const char* xdgValue;  // nullptr: unset
    const char* expected;
};

}  // namespace

TEST(UserFolders, XdgValueWhenAbsoluteOtherwiseTheHomeDefault) {
    const PathCase cases[] = {
        {"data default", UserFolder::Data, nullptr, "/home/p/.local/share/vantor"},
        {"config default", UserFolder::Config, nullptr, "/home/p/.config/vantor"},
        {"state default", UserFolder::State, nullptr, "/home/p/.local/state/vantor"},
        {"data absolute", UserFolder::Data, "/xdg/data", "/xdg/data/vantor"},
        {"config absolute", UserFolder::Config, "/xdg/config/", "/xdg/config/vantor"},
        {"state absolute", UserFolder::State, "/xdg/state", "/xdg/state/vantor"},
        {"data empty is ignored", UserFolder::Data, "", "/home/p/.local/share/vantor"},
        {"config relative is ignored", UserFolder::Config, "rel/config", "/home/p/.config/vantor"},
        {"state dot-relative is ignored", UserFolder::State, "./state", "/home/p/.local/state/vantor"},
    };
    ::setenv("HOME", "/home/p", 1);
    for (const PathCase& c : cases) {
        // Clears all three, so neither an earlier row nor the surroundings of the test run can
        // decide the result.
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) ::unsetenv(variable);
        const char* variable = c.folder == UserFolder::Data     ? "XDG_DATA_HOME"
                               : c.folder == UserFolder::Config ? "XDG_CONFIG_HOME"
                                                                : "XDG_STATE_HOME";
        SetOrClear(variable, c.xdgValue);
        // Both sides are normalised as text only, so the folders need not exist and a trailing
        // slash, as in "/xdg/config/", makes no difference.
        EXPECT_EQ(UserFolderPath(c.folder).lexically_normal(), fs::path(c.expected).lexically_normal()) << c.label;
    }
}

TEST(UserFolders, EachFolderFollowsOnlyItsOwnVariable) {
    ::setenv("HOME", "/home/p", 1);
    ::setenv("XDG_DATA_HOME", "/d", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_STATE_HOME", "/s", 1);
    EXPECT_EQ(UserFolderPath(UserFolder::Data), fs::path("/d/vantor"));
    // The other two variables are set, yet config still falls back to its default below HOME.
    EXPECT_EQ(UserFolderPath(UserFolder::Config), fs::path("/home/p/.config/vantor"));
    EXPECT_EQ(UserFolderPath(UserFolder::State), fs::path("/s/vantor"));
}

// Gives each test an empty scratch folder with HOME set to a "home" inside it. That folder is not
// created here, so the tests can tell whether the code under test made it.
class UserFolderCreation : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("vantor-userfolders-" + std::to_string(::getpid()));
        // Process ids are used again over time, so a folder left by an earlier run may still be
        // there.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) ::unsetenv(variable);
    }
    void TearDown() override {
        std::error_code ignored;
        // Without the owner's rights the folder could not be emptied, so they are added back
        // first. The error codes keep both calls from throwing during clean-up.
        fs::permissions(scratch, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(scratch, ignored);
    }
    fs::path scratch;
};

TEST_F(UserFolderCreation, MakesTheFolderAndItsParentsPrivateToTheUser) {
    ASSERT_FALSE(fs::exists(scratch / "home"));
    const auto made = EnsureUserFolder(UserFolder::State);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, scratch / "home/.local/state/vantor");
    EXPECT_TRUE(fs::is_directory(*made));
    struct stat info {};
    ASSERT_EQ(::stat(made->c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 lets the owner read,
    // write and enter, and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second call finds it there and changes nothing.
    std::ofstream(*made / "keep.txt") << "x";
    // Finding the folder already there counts as success and gives the same path again.
    EXPECT_EQ(EnsureUserFolder(UserFolder::State), made);
    EXPECT_TRUE(fs::exists(*made / "keep.txt"));
}

TEST_F(UserFolderCreation, FailuresSayWhichFolderAndWhy) {
    // A file on the way to the folder, and a file where the folder itself should be.
    std::ofstream(scratch / "file") << "not a folder";
    ::setenv("XDG_DATA_HOME", (scratch / "file/below").c_str(), 1);
    // Here the parent is fine and only the last name, "vantor", is taken by a file. That is a
    // different failure from the one above, where a parent is a file and the system's own error
    // text is reported.
    fs::create_directories(scratch / "config");
    std::ofstream(scratch / "config/vantor") << "not a folder either";
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);

    testing::internal::CaptureStderr();
    // Both calls run under one capture, so the messages are searched for in the joined text.
    EXPECT_FALSE(EnsureUserFolder(UserFolder::Data));
    EXPECT_FALSE(EnsureUserFolder(UserFolder::Config));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Cannot create the data folder " + (scratch / "file/below/vantor").string() +
                            ": Not a directory"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Cannot use the config folder " + (scratch / "config/vantor").string() +
                            ": it is not a folder"),
              std::string::npos)
        << messages;
    // The file in the way is reported but neither deleted nor replaced.
    EXPECT_TRUE(fs::is_regular_file(scratch / "config/vantor"));
}

// A source-tree run keeps its own files where a developer finds them; an installed run puts
// them into the made user folder and nowhere else.
TEST_F(UserFolderCreation, OwnFilesStayBesideTheDataOnlyWhenNotInstalled) {
    // The rest relies on starting as a run that is not installed.
    ASSERT_FALSE(InstalledRun());
    // The name comes back unchanged and relative, so it is resolved against the current folder.
    EXPECT_EQ(OwnFilePath(UserFolder::State, "log"), fs::path("log"));
    EXPECT_FALSE(fs::exists(scratch / "home")) << "a source-tree run makes no user folder";

    SetInstalledRun(true);
    // The file name is appended to the user folder, and asking for the path is enough to create
    // that folder, as the check for the config folder below shows.
    EXPECT_EQ(OwnFilePath(UserFolder::State, "log"), scratch / "home/.local/state/vantor/log");
    EXPECT_EQ(OwnFilePath(UserFolder::Config, "imgui.ini"), scratch / "home/.config/vantor/imgui.ini");
    EXPECT_TRUE(fs::is_directory(scratch / "home/.config/vantor"));
    ::setenv("XDG_STATE_HOME", "/proc/no-such-place", 1);
    // No folder can be made under /proc, whatever rights the user has, so creation is sure to
    // fail. The state folder made above does not help, because the variable is read again on each
    // call.
    testing::internal::CaptureStderr();
    // A failure gives no path at all; there is no silent return to the relative one.
    EXPECT_FALSE(OwnFilePath(UserFolder::State, "log"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot create the state folder"), std::string::npos);
    SetInstalledRun(false);
}
