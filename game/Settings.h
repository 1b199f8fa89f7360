#pragma once
// The player's settings as they outlive the program: the music and effects volumes, full
// screen or window, vsync and the keyboard keys of the rebindable actions. Kept as JSON in the
// configuration folder (settings.json), replaced whole on every change (WriteFileAtomically).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/KeyBindings.h"

namespace Vantor {

// Volumes are whole percents: what the options screen shows, and exact in the file.
inline constexpr int MAX_VOLUME_PERCENT = 100;
// One step of the options screen's volume rows, percent.
inline constexpr int VOLUME_STEP_PERCENT = 10;

struct Settings {
    int musicVolume = MAX_VOLUME_PERCENT;    // percent, 0..100
    int effectsVolume = MAX_VOLUME_PERCENT;  // percent, 0..100
    bool fullScreen = true;
    bool vsync = true;
    KeyBindings keys;

    bool operator==(const Settings&) const = default;
};

// What the file says it is: its "format" and the newest "version" this program reads.
inline constexpr const char* SETTINGS_FORMAT = "vantor settings";
inline constexpr std::int64_t SETTINGS_VERSION = 1;
inline constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

enum class SettingsProblem { None, NotJson, Foreign, FutureVersion, Invalid, Count };

struct SettingsParse {
    std::optional<Settings> settings;  // empty when the text is refused
    SettingsProblem problem = SettingsProblem::None;
    std::string message;  // what is wrong, for the player
};

// Reads the text of a settings file. A member that is missing keeps its default (a file
// written before that setting existed still reads); a member that is there must be right.
// Never throws; every refusal names its reason.
SettingsParse ParseSettings(const std::string& text);
// The file's text (pretty JSON with a final line end).
std::string SettingsText(const Settings& settings);

// $XDG_CONFIG_HOME/vantor/settings.json, or empty when there is no configuration folder.
std::filesystem::path SettingsFilePath();

enum class SettingsLoad { Missing, Loaded, SetAside, Unreadable };

struct SettingsLoadResult {
    SettingsLoad outcome = SettingsLoad::Missing;
    Settings settings;  // the defaults unless Loaded
};

// Loads the file at `path`. A refused file is reported once on stderr and renamed to `path` +
// ".bad" (replacing an older one); the defaults are used and the next change writes a new file.
// A file that cannot be read at all is reported and left as it is.
SettingsLoadResult LoadSettings(const std::filesystem::path& path);
// Replaces the file at `path` atomically, making its folder; false after a message.
bool SaveSettings(const std::filesystem::path& path, const Settings& settings);

// The settings in force: applies them where they act (the sound manager's volumes, the input
// manager's bindings, the window through `applyWindow`) and, once Start has named the file,
// saves every change.
class SettingsKeeper {
public:
    static SettingsKeeper& Instance();

    // Loads the file at `path` (a refused one is set aside) and applies what it holds.
    void Start(std::filesystem::path path);
    // Forgets the file and goes back to the defaults, unapplied (the state of a fresh start).
    void Stop();
    bool Active() const { return active; }

    const Settings& Current() const { return current; }
    // Applies `settings` and, when they differ from the current ones, saves them.
    void Change(const Settings& settings);
    // Applies the current settings again (after the window or the systems were made anew).
    void Apply() const;

    // Puts the window in full screen or a window and sets vsync; the window belongs to the
    // application, which fills this in.
    std::function<void(bool fullScreen, bool vsync)> applyWindow;

private:
    SettingsKeeper() = default;

    bool active = false;
    std::filesystem::path path;
    Settings current;
};

}  // namespace Vantor
