/*
 * Finds the per-user folders and creates them on demand. UserFolderPath only computes a path, from
 * the folder's XDG variable first and the home folder second; EnsureUserFolder takes that path and
 * makes it on disk. OwnFilePath chooses between the plain name and the made folder by the
 * installedRun flag, so SetInstalledRun has to be called before it for an installed run to use the
 * user folders.
 */
#include "UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

namespace Vantor {

namespace fs = std::filesystem;

namespace {

constexpr const char* APPLICATION_FOLDER = "vantor";

struct UserFolderRow {
    UserFolder folder;
    const char* name;          // for messages
    const char* variable;      // the XDG variable that moves it
    const char* homeRelative;  // its place under the home folder otherwise
};

constexpr UserFolderRow USER_FOLDERS[] = {
    {UserFolder::Data, "data", "XDG_DATA_HOME", ".local/share"},
    {UserFolder::Config, "config", "XDG_CONFIG_HOME", ".config"},
    {UserFolder::State, "state", "XDG_STATE_HOME", ".local/state"},
};
// Checks the number of rows only; their order is checked by RowOf at run time.
static_assert(std::size(USER_FOLDERS) == static_cast<std::size_t>(UserFolder::Count),
              "one USER_FOLDERS row per UserFolder");

// The enum value is the row index, so a row out of order aborts here instead of yielding another
// folder's variable.
const UserFolderRow& RowOf(UserFolder folder) {
    const auto index = static_cast<std::size_t>(folder);
    if (index >= std::size(USER_FOLDERS) || USER_FOLDERS[index].folder != folder) {
        std::cerr << "UserFolder " << index << " has no row in USER_FOLDERS; add it in id order\n";
        std::abort();
    }
    return USER_FOLDERS[index];
}

// An environment value that names an absolute path, or nothing.
std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    // Testing the first character also rejects an empty value, whose first character is the
    // terminator.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

// $HOME, or the password database's home folder when HOME is unset or not absolute.
std::optional<fs::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    // pw_dir points into buffer, so it is copied into a path before buffer goes away.
    return fs::path(found->pw_dir);
}

bool installedRun = false;

}  // namespace

void SetInstalledRun(bool installed) { installedRun = installed; }

bool InstalledRun() { return installedRun; }

std::optional<fs::path> OwnFilePath(UserFolder folder, const fs::path& name) {
    // Returns before any folder is made, so a run that is not installed leaves the user folders
    // untouched.
    if (!installedRun) return name;
    const auto made = EnsureUserFolder(folder);
    if (!made) return std::nullopt;
    return *made / name;
}


fs::path UserFolderPath(UserFolder folder) {
    const UserFolderRow& row = RowOf(folder);
    if (auto base = AbsoluteFromEnvironment(row.variable)) return *base / APPLICATION_FOLDER;
    if (auto home = HomeFolder()) return *home / row.homeRelative / APPLICATION_FOLDER;
    return {};
}

std::optional<fs::path> EnsureUserFolder(UserFolder folder) {
    const UserFolderRow& row = RowOf(folder);
    const fs::path path = UserFolderPath(folder);
    if (path.empty()) {
        std::cerr << "Cannot find the " << row.name << " folder: neither " << row.variable
                  << " nor HOME names an absolute path\n";
        return std::nullopt;
    }
    // Each missing folder on the way is made 0700: what the game writes there is the player's own.
    fs::path made;
    for (const fs::path& part : path) {
        // Grows the path one part at a time, since mkdir makes only the last level: "/", "/home",
        // "/home/ann" and so on. Folders that exist answer EEXIST and keep their mode.
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            std::cerr << "Cannot create the " << row.name << " folder " << path.string() << ": "
                      << std::strerror(errno) << " (at " << made.string() << ")\n";
            return std::nullopt;
        }
    }
    // EEXIST is also the answer for a plain file, so the finished path is checked. The error_code
    // overload returns false on failure instead of throwing.
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        std::cerr << "Cannot use the " << row.name << " folder " << path.string() << ": it is not a folder\n";
        return std::nullopt;
    }
    return path;
}

}  // namespace Vantor
