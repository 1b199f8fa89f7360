#pragma once
// Images, sounds and shader files changed on disk while the editor runs are read again: about
// once a second the editor looks at the files the engine has loaded (their size and time of
// last change) and asks the engine to reload the ones that changed. The console names what
// was read again; a file that does not read keeps what was loaded before, and the console
// says why, naming the file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Vantor {

class AssetWatch {
public:
    static AssetWatch& Instance();

    // Seconds of frame time between two looks at the files.
    static constexpr float CHECK_SECONDS = 1.f;

    // Counts `frameSeconds`; looks at the files when CHECK_SECONDS have gathered.
    void Update(float frameSeconds);
    // Looks now. A file seen for the first time is only noted; a noted file that changed is
    // reloaded. Returns how many changed files were found.
    int Check();
    // Forgets what it noted: the next look only notes again.
    void Reset() {
        known.clear();
        gathered = 0.f;
    }

private:
    AssetWatch() = default;
    enum class Kind { Image, Sound, Shader };
    struct Stamp {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Watched {
        Kind kind = Kind::Image;
        std::string file;  // the path the file system opens
        Stamp stamp;
    };
    // Every loaded file, keyed by the path the engine knows it by.
    static std::map<std::string, Watched> Loaded();
    static Stamp StampOf(const std::string& file);
    // Asks the engine to reload `path`; the console says what came of it.
    static void Reload(const std::string& path, Kind kind);

    std::map<std::string, Watched> known;
    float gathered = 0.f;
};

}  // namespace Vantor
