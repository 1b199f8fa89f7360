#include "ResourceFolder.h"

#include <iostream>
#include <system_error>

namespace Vantor {

namespace fs = std::filesystem;

namespace {
bool HoldsResources(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "Resources", error);
}
}  // namespace

std::optional<fs::path> FindResourceRoot(const fs::path& current, const fs::path& executableFolder) {
    if (HoldsResources(current)) return current;
    if (executableFolder.empty()) return std::nullopt;
    for (fs::path folder = executableFolder;; folder = folder.parent_path()) {
        if (HoldsResources(folder)) return folder;
        if (folder == folder.parent_path()) return std::nullopt;
    }
}

bool EnterResourceRoot() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    const auto root = FindResourceRoot(current, error ? fs::path() : executable.parent_path());
    if (!root) {
        std::cerr << "No Resources folder in " << current.string() << " or beside the executable\n";
        return false;
    }
    fs::current_path(*root, error);
    if (error) {
        std::cerr << "Cannot enter " << root->string() << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

}  // namespace Vantor
