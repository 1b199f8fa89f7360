#pragma once
// The player's progress as it outlives the program: the level being played and where to
// stand in it, the souls of every level, the checkpoints reached, whether the abilities are
// unlocked and which ending was seen. Kept as JSON in the data folder (progress.json),
// replaced whole on every save (WriteFileAtomically), so a crash never leaves a torn file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/PlayerStatus.h"

namespace Vantor {

struct SavedProgress {
    // The level to continue in; empty when none is being played (after an ending).
    std::string level;
    // Where the character stands when the level is continued: its last checkpoint there.
    // Nothing: where the level file puts it.
    std::optional<glm::vec2> position;
    std::map<std::int32_t, std::vector<SoulRecord>> soulsByLevel;
    std::vector<CheckpointRecord> checkpoints;
    bool abilitiesUnlocked = false;
    // "" (none yet), "true", "kavi" or "somi": the last ending seen.
    std::string ending;

    bool operator==(const SavedProgress&) const = default;
};

// What the file says it is: its "format" and the newest "version" this program reads.
inline constexpr const char* PROGRESS_FORMAT = "vantor progress";
inline constexpr std::int64_t PROGRESS_VERSION = 1;
// Bounds on what a file may hold; far beyond what the game makes.
inline constexpr std::size_t MAX_SAVED_LEVELS = 1000;
inline constexpr std::size_t MAX_SAVED_RECORDS = 10000;  // souls of one level; checkpoints
inline constexpr float MAX_SAVED_COORDINATE = 1.0e7f;     // world units, either axis
inline constexpr std::size_t MAX_PROGRESS_BYTES = 4 * 1024 * 1024;

enum class ProgressProblem { None, NotJson, Foreign, FutureVersion, Invalid, Count };

struct ProgressParse {
    std::optional<SavedProgress> progress;  // empty when the text is refused
    ProgressProblem problem = ProgressProblem::None;
    std::string message;  // what is wrong, for the player
};

// Reads the text of a progress file. Never throws; every refusal names its reason.
ProgressParse ParseProgress(const std::string& text);
// The file's text (pretty JSON with a final line end); coordinates are written exactly, so
// the text reads back into the same progress. False when a coordinate is not finite.
bool ProgressText(const SavedProgress& progress, std::string& text);

// $XDG_DATA_HOME/vantor/progress.json, or empty when there is no data folder.
std::filesystem::path ProgressFilePath();

enum class ProgressLoad { Missing, Loaded, SetAside, Unreadable };

struct ProgressLoadResult {
    ProgressLoad outcome = ProgressLoad::Missing;
    std::optional<SavedProgress> progress;
};

// Loads the file at `path`. A file that is refused is reported once on stderr and renamed
// to `path` + ".bad" (replacing an older one), so the next save starts a new game without
// destroying what the player had; a file that cannot be read at all is left as it is.
ProgressLoadResult LoadProgress(const std::filesystem::path& path);
// Replaces the file at `path` atomically, making its folder; false after a message.
bool SaveProgress(const std::filesystem::path& path, const SavedProgress& progress);

// The progress in the player's status, for the level `currentLevel`.
SavedProgress CaptureProgress(const PlayerStatus& status, const std::string& currentLevel);
// Puts the saved souls, checkpoints and abilities into the player's status.
void RestoreProgress(const SavedProgress& progress, PlayerStatus& status);

// "true", "kavi" or "somi" for the ending screen (LevelRoles) each ending leads to; nullptr for
// any other level.
const char* EndingOfLevel(const std::string& level);
// A level the player plays in (not an ending screen, nor one of LevelRoles' menu levels, which
// hold the title, the main menu and the credits): only these are saved
// as the level to continue in.
bool IsPlayLevel(const std::string& level);

// Keeps progress.json in step with the game once Start has named the file: saves at the end
// of a frame in which a soul was collected, a checkpoint reached, the level changed or the
// abilities unlocked, when an ending is reached, and at quit. Saves happen only while a play
// level is current, so the title screen and a game reset never overwrite what was saved.
// A save makes the file's text in the frame and leaves the disk to a writer thread
// (BackgroundWriter), so the frame does not wait for the file to reach the device; Flush and
// Stop wait for the last write.
class ProgressKeeper {
public:
    static ProgressKeeper& Instance();

    // Loads the file at `path` (a refused one is set aside, LoadProgress); saves go there.
    // Call it once the level list is read: a saved level that is not listed is not offered.
    void Start(std::filesystem::path path);
    // Stops loading and saving (the state of a fresh start).
    void Stop();
    bool Active() const { return active; }

    // True when a saved game has a level to continue in.
    bool CanContinue() const { return saved && !saved->level.empty(); }
    // Restores the saved souls, checkpoints and abilities and names the level to load in
    // `levelName`; the character is put at the saved position once that level is loaded.
    // False (nothing changes) when there is nothing to continue.
    bool Continue(std::string& levelName);
    // Forgets the saved game but the ending seen; the file is replaced by the next save.
    void NewGame();

    // Called at the end of every frame.
    void FrameEnded();
    // Called at quit: saves the game in play and returns once every save is on disk.
    void Flush();
    // Returns once every save handed to the writer thread is on disk.
    void WaitForWrites();

    // Saves handed to the writer thread since Start.
    std::uint64_t SaveCount() const { return saves; }
    const std::optional<SavedProgress>& Saved() const { return saved; }

private:
    ProgressKeeper() = default;
    struct Fingerprint {
        std::string level;
        std::uint64_t loads = 0;
        std::uint64_t souls = 0;
        std::size_t checkpoints = 0;
        bool abilities = false;
        bool operator==(const Fingerprint&) const = default;
    };
    Fingerprint Current() const;
    void PlaceContinuedCharacter();
    void Write(const SavedProgress& progress);

    bool active = false;
    std::filesystem::path path;
    std::optional<SavedProgress> saved;
    std::optional<Fingerprint> lastSaved;
    std::optional<glm::vec2> pendingPosition;
    std::string pendingLevel;
    std::uint64_t loadsAtContinue = 0;
    std::uint64_t saves = 0;
};

}  // namespace Vantor
