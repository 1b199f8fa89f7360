#pragma once
// The executable reads everything relative to the folder that holds Resources/.
#include <filesystem>
#include <optional>

namespace Vantor {

// `current` when it holds Resources/; otherwise `executableFolder` or the nearest of its
// parents that does; otherwise nothing.
std::optional<std::filesystem::path> FindResourceRoot(const std::filesystem::path& current,
                                                      const std::filesystem::path& executableFolder);

// Makes the resource root the working directory, so the game runs from anywhere (also from
// the build folder). Returns false, with a message, when there is none.
bool EnterResourceRoot();

}  // namespace Vantor
