/*
 * Writes levels for the editor and guards against overwriting a file that something else changed.
 * Save and SaveTextKey both call Track first, so the stamp they compare with belongs to the latest
 * load. Save then refuses or writes through Write, and Hold notes the new stamp so the editor's
 * own write does not look like an outside change. While the game runs, Write takes its keys from
 * what KeepDocument stored, so that call has to come before such a save.
 */
#include "LevelSaving.h"

#include <iostream>

#include "editor/EditorLog.h"
#include "editor/InspectorRules.h"
#include "engine/core/EcsWorld.h"
#include "game/SceneManager.h"

namespace Vantor {


LevelSaving& LevelSaving::Instance() {
    static LevelSaving saving;
    return saving;
}

// The error_code overloads report failure without throwing. A missing file gives the default
// stamp, so a held file that was deleted also compares as changed.
LevelSaving::Stamp LevelSaving::StampOf(const std::string& name) {
    Stamp stamp;
    std::error_code error;
    const std::filesystem::path path = LEVELS_FOLDER + name;
    stamp.exists = std::filesystem::is_regular_file(path, error);
    if (!stamp.exists) return stamp;
    stamp.written = std::filesystem::last_write_time(path, error);
    stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

void LevelSaving::Hold(const std::string& name) {
    heldName = name;
    heldStamp = StampOf(name);
}

void LevelSaving::Track() {
    const SceneManager& scenes = SceneManager::Instance();
    // Without the tracking flag, a first call at a load count of 0 would match seenLoads and hold
    // nothing.
    if (tracking && scenes.loadCount == seenLoads) return;
    tracking = true;
    seenLoads = scenes.loadCount;
    Hold(scenes.currentLevel);
}

bool LevelSaving::Save(const std::string& name) {
    Track();
    const std::string problem = FileNameProblem(name);
    if (!problem.empty()) {
        EditorLog("cannot save the level \"" + name + "\": " + problem);
        return false;
    }
    // Only the held name is compared; a save under another name goes ahead without asking.
    const bool changedOutside = name == heldName && StampOf(name) != heldStamp;
    if (changedOutside && warnedName != name) {
        warnedName = name;
        EditorLog("\"" + name + "\" changed on disk since it was loaded; it was not saved. Save again to overwrite it.");
        return false;
    }
    // Cleared before writing, so if this write fails and the file still differs, the next save
    // warns again.
    warnedName.clear();
    bool written = false;
    std::string reason;
    {
        const ErrorCopy errors;
        written = Write(name);
        reason = errors.Reason();
    }
    if (!written) {
        EditorLog("could not save \"" + name + "\"" + (reason.empty() ? "" : ": " + reason) +
                  "; the file on disk is unchanged");
        return false;
    }
    Hold(name);
    if (World().Systems().Mode().Running())
        EditorLog("saved \"" + name + "\" as it was when play started (changes made while playing are not saved)");
    else
        EditorLog("saved \"" + name + "\"");
    return true;
}

void LevelSaving::KeepDocument() {
    document.clear();
    documentHeld = SceneManager::Instance().objectFactory.LevelMemberUpdates(document);
}

bool LevelSaving::Write(const std::string& name) {
    SceneManager& scenes = SceneManager::Instance();
    if (!World().Systems().Mode().Running()) return scenes.SaveLevel(name);
    if (!documentHeld) {
        std::cerr << "the level could not be kept as it was when play started; Stop, then save\n";
        return false;
    }
    return scenes.SaveLevelKeys(name, document);
}

bool LevelSaving::SaveTextKey(const std::string& name, const std::string& key, const std::string& value) {
    Track();
    const std::string problem = FileNameProblem(name);
    if (!problem.empty()) {
        EditorLog("cannot save the \"" + key + "\" of the level \"" + name + "\": " + problem);
        return false;
    }
    // A change made outside stays unnoticed by this write: the next full save still asks.
    const bool unchangedOutside = name == heldName && StampOf(name) == heldStamp;
    if (!SceneManager::Instance().objectFactory.ApplyMemberUpdates(LEVELS_FOLDER + name,
                                                                   {MemberUpdate::String(key, value)})) {
        EditorLog("could not save the \"" + key + "\" of \"" + name + "\"; the file on disk is unchanged");
        return false;
    }
    // The comparison was made before the write, which itself changes the stamp. Holding after an
    // outside change would hide it from Save.
    if (unchangedOutside) Hold(name);
    EditorLog("saved the \"" + key + "\" of \"" + name + "\"");
    return true;
}

}  // namespace Vantor
