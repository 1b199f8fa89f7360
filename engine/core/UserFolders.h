#pragma once
// The per-user folders the game writes into, after the XDG base directory convention: the
// player's data (progress) under $XDG_DATA_HOME/vantor, configuration (settings, the
// editor's window layout) under $XDG_CONFIG_HOME/vantor, state (logs) under
// $XDG_STATE_HOME/vantor. Nothing here touches the disk until EnsureUserFolder is called.
#include <cstddef>
#include <filesystem>
#include <optional>

namespace Vantor {

enum class UserFolder { Data, Config, State, Count };

// The folder's path: $XDG_DATA_HOME/vantor (CONFIG, STATE) when that variable holds an
// absolute path; otherwise $HOME/.local/share/vantor, $HOME/.config/vantor or
// $HOME/.local/state/vantor. A relative or empty XDG value is ignored, as the convention
// asks. Empty when no home folder is known either (HOME unset or relative and no password
// entry). Reads the environment on every call, so a test may point it elsewhere.
std::filesystem::path UserFolderPath(UserFolder folder);

// UserFolderPath, made (with its missing parents, mode 0700) when it does not exist yet.
// Nothing, after one message on stderr naming the folder and the reason, when it cannot be
// made or is not a folder.
std::optional<std::filesystem::path> EnsureUserFolder(UserFolder folder);

// Whether the program runs from an installed copy (set once at start-up). An installed run
// writes nothing beside its data: its own files go to the user folders.
void SetInstalledRun(bool installed);
bool InstalledRun();

// Where the program keeps a file (or folder) of its own, `name`, such as a log folder or the
// editor's window layout: `name` itself, relative to the resource root it runs in, when it
// runs from the source tree (where a developer looks for it); `name` inside the made user
// folder when it runs installed. Nothing when the user folder cannot be made (one message).
std::optional<std::filesystem::path> OwnFilePath(UserFolder folder, const std::filesystem::path& name);

}  // namespace Vantor
