#pragma once
// Prefab files changed on disk while the editor runs are read again: the editor looks at the
// prefab folder's files about once a second (by their size and time of last change). After a
// change every listed prefab is read again, and the console names the prefabs that changed;
// a file that does not read keeps its prefab as it was, and the console says why. (Images,
// sounds and shaders are watched by AssetWatch.)
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Vantor {

class PrefabWatch {
public:
    static PrefabWatch& Instance();

    // Seconds of frame time between two looks at the folder.
    static constexpr float CHECK_SECONDS = 1.f;

    // Counts `frameSeconds`; looks at the folder when CHECK_SECONDS have gathered.
    void Update(float frameSeconds);
    // Looks now. The first look only notes the files; a later one that finds a file added,
    // removed or changed reads the prefabs again and returns true.
    bool Check();
    // Forgets what it noted: the next look only notes again.
    void Reset() {
        known.clear();
        primed = false;
        gathered = 0.f;
    }

private:
    PrefabWatch() = default;
    struct Stamp {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Stamps() const;

    std::map<std::string, Stamp> known;
    bool primed = false;
    float gathered = 0.f;
};

}  // namespace Vantor
