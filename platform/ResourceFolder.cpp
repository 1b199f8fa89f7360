/*
 * Tests candidate folders in a fixed order and moves the process into the first one that holds the
 * data. The search itself only reads the disk. EnterResourceRoot alone changes process state, so
 * it has to run before relative resource paths are opened.
 */
#include "ResourceFolder.h"

#include <iostream>
#include <system_error>

namespace Vantor {

namespace fs = std::filesystem;

namespace {
bool HoldsResources(const fs::path& folder) {
    // The error_code overload makes a missing or unreadable folder count as false instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(folder / "Resources", error);
}
}  // namespace

fs::path InstalledDataFolder(const fs::path& executableFolder) {
    // Purely textual: /usr/bin becomes /usr/share/vantor without touching the disk.
    return (executableFolder / ".." / "share" / "vantor").lexically_normal();
}

std::optional<fs::path> FindResourceRoot(const fs::path& current, const fs::path& executableFolder) {
    if (HoldsResources(current)) return current;
    if (executableFolder.empty()) return std::nullopt;
    if (HoldsResources(executableFolder)) return executableFolder;
    if (HoldsResources(InstalledDataFolder(executableFolder))) return InstalledDataFolder(executableFolder);
    for (fs::path folder = executableFolder;; folder = folder.parent_path()) {
        if (HoldsResources(folder)) return folder;
        // A root is its own parent, which ends the climb.
        if (folder == folder.parent_path()) return std::nullopt;
    }
}

std::optional<ResourceRoot> EnterResourceRoot() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    // This link is Linux's path to the running binary. If it cannot be read, only the current
    // folder is tried.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    const fs::path executableFolder = error ? fs::path() : executable.parent_path();
    const auto root = FindResourceRoot(current, executableFolder);
    if (!root) {
        std::cerr << "No Resources folder in " << current.string() << " or beside the executable\n";
        return std::nullopt;
    }
    fs::current_path(*root, error);
    if (error) {
        std::cerr << "Cannot enter " << root->string() << ": " << error.message() << "\n";
        return std::nullopt;
    }
    // Starting inside the installed folder also counts as installed, since only the paths are
    // compared.
    const bool installed = !executableFolder.empty() && *root == InstalledDataFolder(executableFolder);
    return ResourceRoot{*root, installed};
}

}  // namespace Vantor
