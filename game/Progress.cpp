/*
 * Stores the player's progress as versioned JSON and brings it back. On the way out, FrameEnded
 * compares a fingerprint of the game with the last one saved, CaptureProgress copies from
 * PlayerStatus, ProgressText makes the text and a background writer puts it on disk. On the way
 * in, Start loads the file and has it checked by ParseProgress, then Continue copies the result
 * into PlayerStatus and leaves a pending position that a later FrameEnded applies. ProgressKeeper
 * holds the newest known progress in `saved`, so Start has to run before Continue can offer
 * anything from disk.
 */
#include "Progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <system_error>

#include <rapidjson/document.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileHead.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/core/UserFolders.h"
#include "engine/physics/ChildComponent.h"
#include "engine/serialization/JsonFile.h"
#include "game/LevelRoles.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace fs = std::filesystem;
using rapidjson::Value;

namespace {

constexpr const char* PROGRESS_FILE = "progress.json";
constexpr const char* SET_ASIDE_SUFFIX = ".bad";
constexpr std::size_t MAX_LEVEL_NAME = 64;
constexpr std::int64_t MAX_LEVEL_NUMBER = 9999;
// Every string EndingOfLevel can return has to be listed here, or a finished game would be refused
// when it is read back.
constexpr std::array<const char*, 4> ENDINGS = {"", "true", "kavi", "somi"};

// A refusal on the way through the document; the first one wins.
class Reader {
public:
    ProgressProblem problem = ProgressProblem::None;
    std::string message;

    bool Fail(ProgressProblem kind, std::string why) {
        if (problem == ProgressProblem::None) {
            problem = kind;
            message = std::move(why);
        }
        return false;
    }
    bool Invalid(const std::string& why) { return Fail(ProgressProblem::Invalid, why); }

    // The argument must already be known to be a JSON object, since FindMember requires one. The
    // returned pointer refers into the document and lives only as long as it.
    const Value* Member(const Value& object, const char* name) {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd()) {
            Invalid(std::string("\"") + name + "\" is missing");
            return nullptr;
        }
        return &found->value;
    }

    bool Bool(const Value& object, const char* name, bool& out) {
        const Value* value = Member(object, name);
        if (!value) return false;
        if (!value->IsBool()) return Invalid(std::string("\"") + name + "\" is not true or false");
        out = value->GetBool();
        return true;
    }

    bool Coordinate(const Value& value, const char* what, float& out) {
        if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || std::fabs(value.GetDouble()) > MAX_SAVED_COORDINATE)
            return Invalid(std::string(what) + " is not a number within +-10000000");
        out = static_cast<float>(value.GetDouble());
        return true;
    }

    bool Point(const Value& value, const char* what, glm::vec2& out) {
        if (!value.IsArray() || value.Size() != 2) return Invalid(std::string(what) + " is not a pair [x, y]");
        return Coordinate(value[0], what, out.x) && Coordinate(value[1], what, out.y);
    }

    bool LevelName(const Value& value, const char* what, bool emptyAllowed, std::string& out) {
        if (!value.IsString()) return Invalid(std::string(what) + " is not a level name");
        // Built with the stored length, so a NUL inside the JSON string survives to be found and
        // refused by the check further down.
        const std::string name(value.GetString(), value.GetStringLength());
        if (name.empty() && emptyAllowed) {
            out.clear();
            return true;
        }
        // Only a bare file name passes: "Level 3.json" does, while "Level ../3.json" fails on the
        // slash and "Menu.json" on its start. A level whose progress is saved needs a name of this
        // shape, because ProgressText does not check it but reading does.
        const bool plain = name.size() <= MAX_LEVEL_NAME && name.rfind("Level ", 0) == 0 &&
                           name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0 &&
                           name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
        if (!plain) return Invalid(std::string(what) + " \"" + name.substr(0, MAX_LEVEL_NAME) + "\" is not a level file name");
        out = name;
        return true;
    }

    bool Souls(const Value& list, SavedProgress& progress) {
        if (!list.IsArray() || list.Size() > MAX_SAVED_LEVELS) return Invalid("\"souls\" is not a list of at most 1000 levels");
        for (const Value& level : list.GetArray()) {
            if (!level.IsObject()) return Invalid("a \"souls\" entry is not an object");
            const Value* number = Member(level, "level");
            const Value* records = Member(level, "records");
            if (!number || !records) return false;
            if (!number->IsInt64() || number->GetInt64() < 0 || number->GetInt64() > MAX_LEVEL_NUMBER)
                return Invalid("a \"souls\" level is not a level number from 0 to 9999");
            const auto index = static_cast<std::int32_t>(number->GetInt64());
            if (progress.soulsByLevel.contains(index)) return Invalid("level " + std::to_string(index) + " has two soul lists");
            if (!records->IsArray() || records->Size() > MAX_SAVED_RECORDS)
                return Invalid("the souls of level " + std::to_string(index) + " are not a list of at most 10000");
            std::vector<SoulRecord>& souls = progress.soulsByLevel[index];
            for (const Value& record : records->GetArray()) {
                // IsArray and Size come before the indexing, and IsUint before GetUint. Ids from
                // NO_ENTITY upwards are refused, so no record can stand for the absence of an
                // entity.
                if (!record.IsArray() || record.Size() != 2 || !record[0].IsUint() || record[0].GetUint() >= NO_ENTITY ||
                    !record[1].IsBool())
                    return Invalid("a soul of level " + std::to_string(index) + " is not [entity, collected]");
                souls.push_back({static_cast<Entity>(record[0].GetUint()), record[1].GetBool()});
            }
        }
        return true;
    }

    bool Checkpoints(const Value& list, SavedProgress& progress) {
        if (!list.IsArray() || list.Size() > MAX_SAVED_RECORDS) return Invalid("\"checkpoints\" is not a list of at most 10000");
        for (const Value& entry : list.GetArray()) {
            if (!entry.IsObject()) return Invalid("a checkpoint is not an object");
            const Value* level = Member(entry, "level");
            const Value* position = Member(entry, "position");
            CheckpointRecord checkpoint;
            if (!level || !position || !LevelName(*level, "a checkpoint's level", false, checkpoint.levelName) ||
                !Point(*position, "a checkpoint's position", checkpoint.position))
                return false;
            progress.checkpoints.push_back(checkpoint);
        }
        return true;
    }

    bool Ending(const Value& value, std::string& out) {
        if (value.IsString())
            for (const char* ending : ENDINGS)
                if (value.GetString() == std::string(ending)) {
                    out = ending;
                    return true;
                }
        return Invalid("\"ending\" is not \"\", \"true\", \"kavi\" or \"somi\"");
    }

    // The "format" and "version" first: a file of another program or a later version is
    // named as such rather than as damaged.
    bool Header(const Value& document) {
        // Looked up directly rather than through Member, which would report a missing "format" as
        // Invalid instead of Foreign.
        const auto format = document.FindMember("format");
        if (format == document.MemberEnd() || !format->value.IsString() ||
            format->value.GetString() != std::string(PROGRESS_FORMAT))
            return Fail(ProgressProblem::Foreign, "it is not a progress file of this game (no \"format\": \"vantor progress\")");
        const auto version = document.FindMember("version");
        if (version == document.MemberEnd() || !version->value.IsInt64() || version->value.GetInt64() < 1)
            return Invalid("\"version\" is not a whole number from 1");
        // Versions from 1 up to PROGRESS_VERSION go on to Body, so when the number is raised Body
        // still has to read the older layouts.
        if (version->value.GetInt64() > PROGRESS_VERSION)
            return Fail(ProgressProblem::FutureVersion, "it was written by a newer version of the game (version " +
                                                            std::to_string(version->value.GetInt64()) + ", this one reads " +
                                                            std::to_string(PROGRESS_VERSION) + ")");
        return true;
    }

    bool Body(const Value& document, SavedProgress& progress) {
        const Value* level = Member(document, "level");
        // An empty level is accepted because NewGame and a finished game write one.
        if (!level || !LevelName(*level, "\"level\"", true, progress.level)) return false;
        // Optional, unlike the other members: a missing key and null both leave progress.position
        // unset. ProgressText writes null for that case.
        const auto position = document.FindMember("position");
        if (position != document.MemberEnd() && !position->value.IsNull()) {
            glm::vec2 point{};
            if (!Point(position->value, "\"position\"", point)) return false;
            progress.position = point;
        }
        const Value* souls = Member(document, "souls");
        const Value* checkpoints = Member(document, "checkpoints");
        const Value* ending = Member(document, "ending");
        // Evaluated left to right and stopped at the first refusal; ParseProgress then drops the
        // half-filled `progress`.
        return souls && checkpoints && ending && Souls(*souls, progress) && Checkpoints(*checkpoints, progress) &&
               Bool(document, "abilitiesUnlocked", progress.abilitiesUnlocked) && Ending(*ending, progress.ending);
    }
};

Value PointValue(glm::vec2 point, rapidjson::Document::AllocatorType& allocator) {
    Value pair(rapidjson::kArrayType);
    pair.PushBack(static_cast<double>(point.x), allocator).PushBack(static_cast<double>(point.y), allocator);
    return pair;
}

Value StringValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    // Passing the allocator makes RapidJSON copy the characters, so the value does not depend on
    // `text` staying alive.
    return Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

}  // namespace

ProgressParse ParseProgress(const std::string& text) {
    if (text.size() > MAX_PROGRESS_BYTES) return {std::nullopt, ProgressProblem::Invalid, "it is larger than 4 MiB"};
    rapidjson::Document document;
    std::string error;
    if (!ParseJsonText(text, document, error)) return {std::nullopt, ProgressProblem::NotJson, "it is damaged: " + error};
    if (!document.IsObject())
        return {std::nullopt, ProgressProblem::Foreign, "it is not a progress file of this game (not a JSON object)"};
    Reader reader;
    SavedProgress progress;
    if (!reader.Header(document) || !reader.Body(document, progress)) return {std::nullopt, reader.problem, reader.message};
    return {progress, ProgressProblem::None, ""};
}

bool ProgressText(const SavedProgress& progress, std::string& text) {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("format", Value(PROGRESS_FORMAT, allocator), allocator);
    document.AddMember("version", PROGRESS_VERSION, allocator);
    document.AddMember("level", StringValue(progress.level, allocator), allocator);
    document.AddMember("position", progress.position ? PointValue(*progress.position, allocator) : Value(), allocator);
    Value souls(rapidjson::kArrayType);
    for (const auto& [level, records] : progress.soulsByLevel) {
        // PushBack and AddMember move the value they are given and leave the source null, which is
        // why list, pair and entry are made anew in each pass.
        Value list(rapidjson::kArrayType);
        for (const SoulRecord& record : records) {
            Value pair(rapidjson::kArrayType);
            pair.PushBack(static_cast<unsigned>(record.entity), allocator).PushBack(record.collected, allocator);
            list.PushBack(pair, allocator);
        }
        Value entry(rapidjson::kObjectType);
        entry.AddMember("level", level, allocator);
        entry.AddMember("records", list, allocator);
        souls.PushBack(entry, allocator);
    }
    document.AddMember("souls", souls, allocator);
    Value checkpoints(rapidjson::kArrayType);
    for (const CheckpointRecord& checkpoint : progress.checkpoints) {
        Value entry(rapidjson::kObjectType);
        entry.AddMember("level", StringValue(checkpoint.levelName, allocator), allocator);
        entry.AddMember("position", PointValue(checkpoint.position, allocator), allocator);
        checkpoints.PushBack(entry, allocator);
    }
    document.AddMember("checkpoints", checkpoints, allocator);
    document.AddMember("abilitiesUnlocked", progress.abilitiesUnlocked, allocator);
    document.AddMember("ending", StringValue(progress.ending, allocator), allocator);
    // The one way this function fails; both callers report it as a position that is not a finite
    // number and do not use `text`.
    if (!PrettyJson(document, text)) return false;
    text += "\n";
    return true;
}

fs::path ProgressFilePath() {
    const fs::path folder = UserFolderPath(UserFolder::Data);
    // An empty path means there is no data folder to write to; Start then leaves the keeper
    // inactive.
    return folder.empty() ? fs::path() : folder / PROGRESS_FILE;
}

ProgressLoadResult LoadProgress(const fs::path& path) {
    std::error_code error;
    // A missing file is only believed when the lookup itself gave no error; otherwise the file may
    // exist, so it counts as unreadable and is left in place.
    if (!fs::exists(path, error) && !error) return {ProgressLoad::Missing, std::nullopt};
    std::string text;
    // One byte beyond the limit is asked for so that ParseProgress can recognise an oversized
    // file: 5 MiB on disk arrives as 4 MiB + 1 byte and is named as too large, not as cut-off
    // JSON.
    if (error || !ReadFileHead(path, MAX_PROGRESS_BYTES + 1, text)) {
        std::cerr << "Progress: " << path.string() << " cannot be read; a new game starts and the file is left as it is\n";
        return {ProgressLoad::Unreadable, std::nullopt};
    }
    ProgressParse parse = ParseProgress(text);
    if (parse.progress) return {ProgressLoad::Loaded, std::move(parse.progress)};
    const fs::path aside = path.string() + SET_ASIDE_SUFFIX;
    // An earlier set-aside file of the same name is replaced. The result is SetAside even if the
    // rename fails; only the message tells the difference.
    fs::rename(path, aside, error);
    std::cerr << "Progress: " << path.string() << " is not used: " << parse.message << "; a new game starts"
              << (error ? " (it could not be moved aside: " + error.message() + ")" : "; it is kept as " + aside.string())
              << '\n';
    return {ProgressLoad::SetAside, std::nullopt};
}

bool SaveProgress(const fs::path& path, const SavedProgress& progress) {
    std::error_code error;
    std::string text;
    if (!ProgressText(progress, text)) {
        std::cerr << "Progress: a position is not a finite number; " << path.string() << " is unchanged\n";
        return false;
    }
    fs::create_directories(path.parent_path(), error);
    return WriteFileAtomically(path.string(), text);
}

SavedProgress CaptureProgress(const PlayerStatus& status, const std::string& currentLevel) {
    SavedProgress progress;
    progress.level = currentLevel;
    // Searched from the back to get the checkpoint added last, not the nearest one. With A and B
    // in level 1 followed by C in level 2, saving in level 1 gives B. Without a match the position
    // stays unset. The ending is not filled in here; FrameEnded adds it.
    for (auto it = status.checkpoints.rbegin(); it != status.checkpoints.rend(); ++it)
        if (it->levelName == currentLevel) {
            progress.position = it->position;
            break;
        }
    progress.soulsByLevel = status.soulsByLevel;
    progress.checkpoints = status.checkpoints;
    progress.abilitiesUnlocked = status.abilitiesUnlocked;
    return progress;
}

// Level and position are not copied, as Continue handles them. ResetStatus clears the three fields
// written here, so a reset has to come before this and not after.
void RestoreProgress(const SavedProgress& progress, PlayerStatus& status) {
    status.soulsByLevel = progress.soulsByLevel;
    status.checkpoints = progress.checkpoints;
    status.abilitiesUnlocked = progress.abilitiesUnlocked;
}

const char* EndingOfLevel(const std::string& level) {
    const LevelRoles& roles = LevelRoles::Game();
    if (level.empty()) return nullptr;
    if (level == roles.trueEndingScreen) return "true";
    if (level == roles.kaviEndingScreen) return "kavi";
    if (level == roles.somiEndingScreen) return "somi";
    return nullptr;
}

bool IsPlayLevel(const std::string& level) {
    return !level.empty() && !EndingOfLevel(level) && !LevelRoles::Game().IsMenuLevel(level);
}

namespace {

// The keeper's writer thread; it outlives the keeper's resets (Start and Stop wait for it).
BackgroundWriter& ProgressWriter() {
    static BackgroundWriter writer;
    return writer;
}

}  // namespace

ProgressKeeper& ProgressKeeper::Instance() {
    static ProgressKeeper keeper;
    return keeper;
}

void ProgressKeeper::Start(fs::path file) {
    // Writes still under way must finish first: otherwise LoadProgress could read the file before
    // its newest content is in place.
    WaitForWrites();
    *this = ProgressKeeper();
    active = !file.empty();
    path = std::move(file);
    if (active) saved = LoadProgress(path).progress;
    // A game saved with levels this copy does not have cannot be continued.
    const std::vector<std::string>& levels = SceneManager::Instance().levels;
    // SceneManager's level list must be filled before Start, or every saved level would look
    // unknown. Only level and position are cleared; the ending stays so that NewGame can carry it
    // over.
    if (saved && !saved->level.empty() && std::find(levels.begin(), levels.end(), saved->level) == levels.end()) {
        std::cerr << "Progress: the saved level \"" << saved->level
                  << "\" is not one of this game's levels; the saved game cannot be continued\n";
        saved->level.clear();
        saved->position.reset();
    }
}

// Drops the state without saving it; Flush has to run first if the latest changes are to be kept.
void ProgressKeeper::Stop() {
    WaitForWrites();
    *this = ProgressKeeper();
}

void ProgressKeeper::WaitForWrites() { ProgressWriter().Wait(); }

bool ProgressKeeper::Continue(std::string& levelName) {
    if (!CanContinue()) return false;
    RestoreProgress(*saved, PlayerStatus::Instance());
    levelName = saved->level;
    pendingLevel = saved->level;
    pendingPosition = saved->position;
    // Remembered so that PlaceContinuedCharacter can tell the load that follows from the level
    // already on screen, even when both have the same name. Loading the level is left to the
    // caller, who gets its name.
    loadsAtContinue = SceneManager::Instance().loadCount;
    return true;
}

void ProgressKeeper::NewGame() {
    SavedProgress fresh;
    // The ending reached earlier survives a new game: with "kavi" saved, the new record has no
    // level and no souls but still "kavi".
    if (saved) fresh.ending = saved->ending;
    // Forgetting the fingerprint makes the next frame in a play level save, even if nothing in it
    // has changed.
    lastSaved.reset();
    pendingLevel.clear();
    pendingPosition.reset();
    if (active)
        Write(fresh);
    else
        saved = fresh;
}

ProgressKeeper::Fingerprint ProgressKeeper::Current() const {
    const PlayerStatus& status = PlayerStatus::Instance();
    const SceneManager& scenes = SceneManager::Instance();
    // Counts are compared instead of whole lists, which keeps the check in FrameEnded short. Going
    // from 4 to 5 collected souls or appending a checkpoint changes the result; merely walking
    // does not. loadCount makes a reload of the same level count as a change.
    return {scenes.currentLevel, scenes.loadCount, status.CollectedSoulsInGame(), status.checkpoints.size(),
            status.abilitiesUnlocked};
}

// The level file puts the character at its start; a continued game moves it to the saved
// checkpoint once the level it was saved in is loaded and the character is known.
void ProgressKeeper::PlaceContinuedCharacter() {
    if (pendingLevel.empty()) return;
    const SceneManager& scenes = SceneManager::Instance();
    if (scenes.loadCount == loadsAtContinue) return;
    const Entity character = ControlledCharacter::Instance().entity;
    EcsWorld& world = World();
    if (scenes.currentLevel == pendingLevel && pendingPosition) {
        // Leaves the request pending, so the next frame tries again.
        if (character == NO_ENTITY || !world.HasComponent<TransformComponent>(character)) return;
        world.GetComponent<TransformComponent>(character).position = *pendingPosition;
        for (Entity child : world.GetHierarchyInfo(character).children)
            if (world.HasComponent<ChildComponent>(child)) world.GetComponent<ChildComponent>(child).isDirty = true;
    }
    // Reached also when there is no saved position or another level was loaded; the request is
    // then dropped, which lets FrameEnded save again.
    pendingLevel.clear();
    pendingPosition.reset();
}

void ProgressKeeper::FrameEnded() {
    if (!active) return;
    // Runs before the pendingLevel test below, so a character placed in this frame can be saved in
    // this frame.
    PlaceContinuedCharacter();
    const std::string& level = SceneManager::Instance().currentLevel;
    if (const char* ending = EndingOfLevel(level)) {
        // An ending screen can stay up for many frames; this test lets its record be written once.
        // The record holds the ending alone, without level, souls or checkpoints.
        if (saved && saved->ending == ending && saved->level.empty()) return;
        SavedProgress finished;
        finished.ending = ending;
        Write(finished);
        return;
    }
    // Until a continued character stands at its checkpoint, the level on screen is not yet the saved one.
    if (!IsPlayLevel(level) || !pendingLevel.empty()) return;
    const Fingerprint now = Current();
    if (lastSaved == now) return;
    // Recorded before the write, so an unchanged state is handed over once and not on every frame.
    lastSaved = now;
    SavedProgress progress = CaptureProgress(PlayerStatus::Instance(), level);
    // CaptureProgress leaves the ending empty; without this line the first save in a level would
    // erase an earlier one.
    if (saved) progress.ending = saved->ending;
    Write(progress);
}

void ProgressKeeper::Flush() {
    if (active && IsPlayLevel(SceneManager::Instance().currentLevel) && pendingLevel.empty()) {
        // Makes FrameEnded save even if the fingerprint has not changed. While a continued game
        // still waits to be placed this branch is skipped, and the file keeps its saved position.
        lastSaved.reset();
        FrameEnded();
    }
    WaitForWrites();
}

void ProgressKeeper::Write(const SavedProgress& progress) {
    saved = progress;
    std::string text;
    if (!ProgressText(progress, text)) {
        std::cerr << "Progress: a position is not a finite number; " << path.string() << " is unchanged\n";
        return;
    }
    // The text is moved to the background writer; `saves` counts these handovers, not finished
    // files.
    ProgressWriter().Write(path.string(), std::move(text));
    ++saves;
}

}  // namespace Vantor
