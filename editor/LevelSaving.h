#pragma once
// Every level save the editor makes: through the scene manager's atomic writers, with the
// outcome in the console, and never over a file that changed on disk since the editor last
// read or wrote it unless the user saves a second time to say so.
//
// A save writes the level's document, never the running game. While the game is stopped the
// scene is the document (nothing that changes what a save writes runs then), so a save writes
// the scene. While it runs or is paused, a save writes the document as it was when play
// started, kept at that moment (each load and each press of Play keeps it).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/serialization/ObjectFactory.h"

namespace Vantor {

class LevelSaving {
public:
    static LevelSaving& Instance();

    // Notes the current level file's state on disk after each load; cheap when nothing
    // was loaded since the last call.
    void Track();
    // Saves the current scene as `name`. False (with a console line) when refused or failed;
    // the file on disk is then unchanged.
    bool Save(const std::string& name);
    // Keeps the current scene's save keys as the document play returns to and saves while
    // running. Called right after a load and when play starts, while the scene is the document.
    void KeepDocument();
    // Writes one text key of the level file `name` and nothing else of it (the tile set's
    // own save). False (with a console line) when refused or failed; the file is then
    // unchanged. The write does not count as a change made outside the editor.
    bool SaveTextKey(const std::string& name, const std::string& key, const std::string& value);

private:
    LevelSaving() = default;
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& name);
    // Writes the scene (stopped) or the kept document (running); false when it failed.
    bool Write(const std::string& name);
    void Hold(const std::string& name);

    std::uint64_t seenLoads = 0;
    bool tracking = false;
    std::string heldName;
    Stamp heldStamp;
    // The name whose outside change the user was told about; the next save of it overwrites.
    std::string warnedName;
    // The document's save keys, and whether they are held (a scene whose text cannot be
    // written has none).
    std::vector<MemberUpdate> document;
    bool documentHeld = false;
};

}  // namespace Vantor
