/*
 * Polls the files behind the loaded images, sounds and shaders and reloads those whose stamp
 * differs from the last look. Update gathers frame time and calls Check, which takes a fresh
 * snapshot from the three managers, compares it with the one in known, passes changed paths to
 * Reload and then keeps the snapshot. A change is therefore tried once, whether or not its reload
 * works.
 */
#include "AssetWatch.h"

#include "editor/EditorLog.h"
#include "engine/audio/SoundManager.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

namespace {

struct KindText {
    const char* noun;
};
// One row per AssetWatch kind, in its order.
constexpr KindText KIND_TEXTS[] = {{"image"}, {"sound"}, {"shader file"}};
static_assert(std::size(KIND_TEXTS) == 3, "one row per AssetWatch kind");

}  // namespace

AssetWatch& AssetWatch::Instance() {
    static AssetWatch watch;
    return watch;
}

AssetWatch::Stamp AssetWatch::StampOf(const std::string& file) {
    std::error_code unreadable;
    Stamp stamp;
    stamp.written = std::filesystem::last_write_time(file, unreadable);
    stamp.size = std::filesystem::file_size(file, unreadable);
    // A file that vanishes and later returns counts as changed both times; while it stays away,
    // the empty stamps match and nothing is retried.
    if (unreadable) stamp = {};  // gone or unreadable: a change that the reload reports
    return stamp;
}

std::map<std::string, AssetWatch::Watched> AssetWatch::Loaded() {
    std::map<std::string, Watched> loaded;
    for (const std::string& path : TextureManager::Instance().LoadedPaths())
        loaded[path] = {Kind::Image, ToFilePath(path), {}};
    for (const auto& [path, entry] : SoundManager::Instance().Cache()) loaded[path] = {Kind::Sound, ToFilePath(path), {}};
    for (const std::string& path : ShaderManager::Instance().LoadedFiles()) loaded[path] = {Kind::Shader, path, {}};
    for (auto& [path, watched] : loaded) watched.stamp = StampOf(watched.file);
    return loaded;
}

void AssetWatch::Update(float frameSeconds) {
    gathered += frameSeconds;
    if (gathered < CHECK_SECONDS) return;
    // Set to zero rather than reduced by the interval, so a three-second frame leads to one look,
    // not three.
    gathered = 0.f;
    Check();
}

int AssetWatch::Check() {
    std::map<std::string, Watched> now = Loaded();
    int changed = 0;
    for (const auto& [path, watched] : now) {
        const auto before = known.find(path);
        if (before == known.end() || before->second.stamp == watched.stamp) continue;
        ++changed;
        Reload(path, watched.kind);
    }
    // These stamps were taken before the reloads, so a file written again in the meantime still
    // differs at the next look.
    known = std::move(now);
    return changed;
}

void AssetWatch::Reload(const std::string& path, Kind kind) {
    bool reloaded = false;
    std::string reason;
    {
        const ErrorCopy errors;
        switch (kind) {
            case Kind::Image: reloaded = TextureManager::Instance().Reload(path); break;
            case Kind::Sound: reloaded = SoundManager::Instance().Reload(path); break;
            case Kind::Shader: reloaded = ShaderManager::Instance().Reload(path) > 0; break;
        }
        reason = errors.Reason();
    }
    const char* noun = KIND_TEXTS[static_cast<int>(kind)].noun;
    // The two tests are independent: one reload can log both lines, or neither.
    if (reloaded) EditorLog(std::string("the ") + noun + " \"" + path + "\" changed on disk and was read again");
    if (!reason.empty()) EditorLog(std::string("a changed ") + noun + " did not read; what was loaded stays: " + reason);
}

}  // namespace Vantor
