/*
 * Polls the prefab folder and reloads the prefabs when a file's stamp differs from the last look.
 * Update gathers frame time and calls Check, which compares a fresh Stamps map with the known one,
 * reloads through the object factory and logs the names whose records differ.
 */
#include "PrefabWatch.h"

#include "editor/EditorLog.h"
#include "engine/serialization/ObjectFactory.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

bool SameRecord(const ArchetypeRecord& a, const ArchetypeRecord& b) {
    return a.children == b.children && a.entityText == b.entityText && a.signature == b.signature;
}

// The prefabs whose record is new or differs, joined by ", ".
std::string ChangedNames(const std::map<std::string, ArchetypeRecord>& before,
                         const std::map<std::string, ArchetypeRecord>& after) {
    // Walks the records after the reload, so a prefab that is gone from them is not named.
    std::string names;
    for (const auto& [name, record] : after) {
        const auto old = before.find(name);
        if (old != before.end() && SameRecord(old->second, record)) continue;
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    }
    return names;
}

}  // namespace

PrefabWatch& PrefabWatch::Instance() {
    static PrefabWatch watch;
    return watch;
}

std::map<std::string, PrefabWatch::Stamp> PrefabWatch::Stamps() const {
    std::map<std::string, Stamp> stamps;
    std::error_code error;
    for (std::filesystem::directory_iterator file(ARCHETYPES_FOLDER, error), end; !error && file != end;
         file.increment(error)) {
        if (file->path().extension() != ".json") continue;
        // Kept apart from the loop's error, so one unreadable file does not end the listing.
        std::error_code unreadable;
        Stamp stamp;
        stamp.written = file->last_write_time(unreadable);
        stamp.size = file->file_size(unreadable);
        stamps[file->path().filename().string()] = stamp;
    }
    return stamps;
}

void PrefabWatch::Update(float frameSeconds) {
    gathered += frameSeconds;
    if (gathered < CHECK_SECONDS) return;
    // The surplus is dropped: two frames of 0.6 seconds trigger a look, and counting restarts at
    // 0, not 0.2.
    gathered = 0.f;
    Check();
}

bool PrefabWatch::Check() {
    std::map<std::string, Stamp> now = Stamps();
    const bool changed = primed && now != known;
    // Updated before the reload, so a file that fails to read is not tried again until some stamp
    // changes.
    known = std::move(now);
    primed = true;
    if (!changed) return false;
    auto& archetypes = SceneManager::Instance().objectFactory.archetypes;
    // A full copy, because the reload changes the records in place.
    const std::map<std::string, ArchetypeRecord> before = archetypes;
    std::string reason;
    {
        const ErrorCopy errors;
        SceneManager::Instance().objectFactory.LoadArchetypes();
        reason = errors.Reason();
    }
    const std::string names = ChangedNames(before, archetypes);
    if (!names.empty()) EditorLog("prefabs changed on disk were read again: " + names);
    if (!reason.empty()) EditorLog("a prefab file changed on disk did not read; its prefab stays as it was: " + reason);
    return true;
}

}  // namespace Vantor
