#pragma once
// The executable reads everything relative to the folder that holds Resources/.
#include <filesystem>
#include <optional>

namespace Vantor {

// Where `cmake --install` puts the data for an executable in `executableFolder`:
// PREFIX/share/vantor beside PREFIX/bin.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executableFolder);

// `current` when it holds Resources/; otherwise `executableFolder` when it does; otherwise
// the installed data folder when it does; otherwise the nearest parent of `executableFolder`
// that does (a build folder inside the source tree); otherwise nothing.
std::optional<std::filesystem::path> FindResourceRoot(const std::filesystem::path& current,
                                                      const std::filesystem::path& executableFolder);

struct ResourceRoot {
    std::filesystem::path folder;
    bool installed = false;  // the installed data folder: nothing may be written under it
};

// Makes the resource root the working directory, so the game runs from anywhere (also from
// the build folder). Nothing, with a message, when there is none.
std::optional<ResourceRoot> EnterResourceRoot();

}  // namespace Vantor
