/*
 * Turns level files into live entities and the live scene back into level files, and keeps the
 * list of level names. Loading has two stages: reading checks a whole JSON document into a
 * LevelContents without touching the scene, then BuildLevel spends that result on the camera, the
 * hooks in SceneState and new entities. Saving runs the other way: LevelMemberUpdates collects key
 * and value pairs from the scene, and these are applied either to the file on disk or to a blank
 * level text, then written in one atomic step. Entities refer to their parents by position in the
 * file, so both directions translate between positions and entity ids.
 */
#include "ObjectFactory.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "EntityText.h"
#include "JsonFile.h"
#include "JsonMembers.h"
#include "engine/core/Assert.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TextForm.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/SceneState.h"

namespace Vantor {

// Refuses path separators, ".." anywhere in the name (so "a..b" fails too) and ";", which
// separates names in the list files.
bool IsSafeFileName(const std::string& name, const char* what) {
    // The explicit length 4 keeps the zero character in the search set; without it the string
    // would end before that character and a name holding one would pass.
    const bool safe = !name.empty() && name.find_first_of(std::string("/\\;\0", 4)) == std::string::npos &&
                      name.find("..") == std::string::npos;
    if (!safe)
        std::cerr << "The " << what << " \"" << name
                  << "\" is refused: a name must not be empty or hold \"/\", \"\\\", \";\" or \"..\"\n";
    return safe;
}

namespace {

// One entity of a level file, read and checked before the scene changes.
struct StagedEntity {
    EntityRecordParts parts;
    StagedComponents components;
    // The index as stored in the file, not yet an entity id; CreateLevelEntities converts it and
    // AttachLevelParents checks its range.
    std::int32_t parent = -1;
};

}  // namespace

// Everything a level needs, held apart from the JSON document so that the document can be released
// before the level is built. It stands outside the unnamed namespace because CheckedLevel carries
// a pointer to it.
struct LevelContents {
    float cameraMinX = 0.f, cameraMinY = 0.f, cameraMaxX = 0.f, cameraMaxY = 0.f, cameraZoom = 1.f;
    float startX = 0.f, startY = 0.f;
    std::int32_t maxEntityCount = 0;
    std::string tileSet;
    std::vector<StagedEntity> entities;
};

namespace {

// `freeIds`: the entity ids the level may take.
bool ReadLevelContents(const rapidjson::Document& document, const std::string& path, std::uint32_t freeIds,
                       LevelContents& level, std::string& message) {
    // Must come before IndexMembers, which walks object members and may not be given another kind
    // of value.
    if (!document.IsObject()) {
        message = "\"" + path + "\" does not hold a JSON object";
        return false;
    }
    // The index holds views and pointers into `document`, so the document has to stay alive and
    // unchanged while `keys` is in use.
    const Members members = IndexMembers(document);
    KeyReader keys(members, path);
    std::int32_t count = 0;
    // The chain stops at the first key that fails, so the message names that key and the later
    // ones are not looked up.
    const bool header = keys.Number("CameraMinY", level.cameraMinY) && keys.Number("CameraMinX", level.cameraMinX) &&
                        keys.Number("CameraMaxY", level.cameraMaxY) && keys.Number("CameraMaxX", level.cameraMaxX) &&
                        keys.Number("CameraZoom", level.cameraZoom) &&
                        keys.Int("MaxEntityCount", level.maxEntityCount) && keys.Int("EntityCount", count) &&
                        keys.String("Tileset", level.tileSet) && keys.Number("StartPosY", level.startY) &&
                        keys.Number("StartPosX", level.startX);
    if (!header) {
        message = keys.message;
        return false;
    }

    // Fail's return value is ignored here: a non-empty message is the signal tested below. The
    // negative case comes first so that the cast to unsigned in the last case only sees counts of
    // zero or more. With EntityCount 5 and MaxEntityCount 3 the second case reports "(5) is more
    // than MaxEntityCount (3)".
    if (count < 0) keys.Fail("EntityCount", "is negative (" + std::to_string(count) + ")");
    else if (count > level.maxEntityCount)
        keys.Fail("EntityCount", "(" + std::to_string(count) + ") is more than MaxEntityCount (" +
                                     std::to_string(level.maxEntityCount) + ")");
    else if (static_cast<std::uint32_t>(count) > freeIds)
        keys.Fail("EntityCount", "(" + std::to_string(count) + ") is more than the " + std::to_string(freeIds) +
                                     " free entity ids");
    if (!keys.message.empty()) {
        message = keys.message;
        return false;
    }

    // The count has passed the limits above, so a wild number in the file cannot ask for a huge
    // allocation here.
    level.entities.resize(static_cast<std::size_t>(count));
    // Only slots 0 to count - 1 are read; keys of further slots may be present and are ignored.
    for (std::int32_t i = 0; i < count; ++i) {
        StagedEntity& entity = level.entities[static_cast<std::size_t>(i)];
        const std::string index = std::to_string(i);
        Signature signature;
        std::string text;
        if (!keys.Bits("Signature" + index, signature) || !keys.String("Entity" + index, text) ||
            !keys.Int("EntityParent" + index, entity.parent)) {
            message = keys.message;
            return false;
        }
        // An empty `problem` means success: both branches below must leave text in it on failure,
        // since the check after them looks at nothing else.
        std::string problem;
        if (!SplitEntityRecord(text, entity.parts))
            problem = "has no Name{...} and Tag{...} records";
        else if (!ReadComponents(signature, entity.parts.components, entity.components, problem))
            problem = "does not read: " + problem;
        if (!problem.empty()) {
            keys.Fail("Entity" + index, problem);
            message = keys.message;
            return false;
        }
    }
    return true;
}

// Creates the staged entities (ids follow one another after a reset) with a SaveComponent
// each, and returns them in creation order.
std::vector<Entity> CreateLevelEntities(std::vector<StagedEntity>& staged) {
    // Ids are expected to follow one another, because a parent is found by adding its stored index
    // to the first id and not by looking it up.
    EcsWorld& world = World();
    std::vector<Entity> created;
    created.reserve(staged.size());
    for (StagedEntity& entry : staged) {
        const Entity entity = world.CreateEntity();
        // Recorded before the parent is worked out below, since created.front() has to exist even
        // for the first entity.
        created.push_back(entity);
        // The SaveComponent added here is what makes LevelMemberUpdates include the entity in the
        // next save.
        AddStagedComponents(entity, entry.components, true);
        // The hierarchy record is reset whole and then filled. Its parent is only a candidate id
        // at this point: stored -1 and 65535 both become -1 in 16 bits and mean no parent, while a
        // stored 2 with a first entity of 10 gives 12. That entity may not exist yet, so attaching
        // waits for AttachLevelParents.
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info = HierarchyInfo{};
        info.name = entry.parts.name;
        info.tag = entry.parts.tag;
        info.entity = entity;
        // The stored index counts from the first entity of this load, in 16 bits.
        info.parent = static_cast<std::int16_t>(entry.parent) == -1
                          ? NO_ENTITY
                          : static_cast<Entity>(static_cast<std::uint32_t>(entry.parent) + created.front());
        ++SceneState::Instance().objectCount;
    }
    return created;
}

// Attaches each entity to its parent; a parent that is itself or not among the loaded
// entities leaves it a root.
void AttachLevelParents(const std::vector<Entity>& created) {
    // front() and back() below need at least one entity.
    if (created.empty()) return;
    const Entity first = created.front();
    const Entity last = created.back();
    // Runs as a second pass because a child may come before its parent in the file. A candidate
    // outside first..last would name an entity that this load did not create, so it is dropped;
    // the others are announced to PARENT_CHILD_SYSTEM.
    for (Entity entity : created) {
        HierarchyInfo& info = World().GetHierarchyInfo(entity);
        const Entity parent = info.parent;
        if (parent == NO_ENTITY || parent == entity || parent < first || parent > last)
            info.parent = NO_ENTITY;
        else
            SendEvent(ParentSetEvent(parent, entity), {PARENT_CHILD_SYSTEM});
    }
}

// The text of a blank level: ten header keys, which are the ones ReadLevelContents requires, then
// three keys for each slot. Two slots give 16 members. EntityCount is 0, so the empty slots are
// not read as entities.
std::string LevelFileText(std::int32_t slots) {
    std::vector<std::string> members = {
        "\"MaxEntityCount\": " + std::to_string(slots), "\"EntityCount\": 0", "\"CameraMinX\": -3392",
        "\"CameraMinY\": -933", "\"CameraMaxX\": 2388", "\"CameraMaxY\": 1105", "\"CameraZoom\": 1",
        "\"Tileset\": \"\"", "\"StartPosX\": 0", "\"StartPosY\": 0"};
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"Signature" + std::to_string(i) + "\": 0");
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"Entity" + std::to_string(i) + "\": \"\"");
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"EntityParent" + std::to_string(i) + "\": -1");
    // JSON allows no comma after the last member, hence the test on i + 1.
    std::string text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i)
        text += "  " + members[i] + (i + 1 < members.size() ? ",\n" : "\n");
    return text + "}";
}

bool EndsWithLineBreak(const std::string& path) {
    // Opening at the end makes tellg the file size, which rules out an empty file before the step
    // back by one byte. Binary mode keeps the bytes as they are on disk.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0) return false;
    file.seekg(-1, std::ios::end);
    return file.get() == '\n';
}

}  // namespace

// Masks out component types that the catalog does not store, so a saved signature has no bits for
// components without a record.
Signature StoredSignature(Entity entity) {
    return World().GetSignature(entity) & World().Catalog().StoredSignature();
}

// ---- levels ---------------------------------------------------------------------------------

bool ObjectFactory::ReadLevel(const std::string& path, CheckedLevel& level, std::string& problem) {
    // The document lives only for this call; ReadLevelDocument copies what the level needs out of
    // it.
    rapidjson::Document document;
    std::string error;
    if (ReadJsonFile(path, document, error) != JsonRead::Ok) {
        problem = "\"" + path + "\" " + error;
        return false;
    }
    return ReadLevelDocument(document, path, level, problem);
}

bool ObjectFactory::ReadLevelDocument(const rapidjson::Document& document, const std::string& path,
                                      CheckedLevel& level, std::string& problem) {
    // The ids of the entities alive now are free again once the scene is emptied for the level.
    const EntityManager& entities = World().Entities();
    // With 10 free ids and 5 living entities a level of up to 15 passes here. BuildLevel checks
    // again against the ids that are really free by then.
    const auto freeIds = entities.FreeIdCount() + static_cast<std::uint32_t>(entities.LivingCount());
    auto contents = std::make_shared<LevelContents>();
    if (!ReadLevelContents(document, path, freeIds, *contents, problem)) return false;
    // Assigned only after every check has passed, so a refused document leaves `level` as it was.
    level.contents = std::move(contents);
    return true;
}

// A file that does not pass ReadLevel leaves the scene unchanged. Living entities are not removed
// here, so a caller that loads over a scene has to empty it first.
bool ObjectFactory::LoadLevel(const std::string& path) {
    CheckedLevel level;
    std::string problem;
    if (!ReadLevel(path, level, problem)) {
        std::cerr << "Level " << problem << "; the level is not loaded\n";
        return false;
    }
    return BuildLevel(level);
}

// The same as LoadLevel for a document already parsed; `path` serves only to name the level in
// messages.
bool ObjectFactory::LoadLevelDocument(const rapidjson::Document& document, const std::string& path) {
    CheckedLevel level;
    std::string problem;
    if (!ReadLevelDocument(document, path, level, problem)) {
        std::cerr << "Level " << problem << "; the level is not loaded\n";
        return false;
    }
    return BuildLevel(level);
}

bool ObjectFactory::BuildLevel(CheckedLevel& checked) {
    VANTOR_ASSERT(checked.contents != nullptr, "BuildLevel takes a level that ReadLevel accepted, and only once");
    // Moving the pointer out leaves `checked` empty, so building from the same level twice meets
    // the assertion above.
    const std::shared_ptr<LevelContents> contents = std::move(checked.contents);
    LevelContents& level = *contents;
    // Reading counted living entities as free. If the scene was not emptied since, a level of 12
    // that passed with 10 free and 5 living is refused here, before the camera or anything else
    // has changed.
    const std::uint32_t freeIds = World().Entities().FreeIdCount();
    if (level.entities.size() > freeIds) {
        std::cerr << "Level of " << level.entities.size() << " entities not built: only " << freeIds
                  << " free entity ids\n";
        return false;
    }

    CameraState& camera = CameraState::Instance();
    camera.minBounds = {level.cameraMinX, level.cameraMinY};
    camera.maxBounds = {level.cameraMaxX, level.cameraMaxY};
    // levelZoom is the value that saving writes back, so later changes to `zoom` alone do not
    // reach the file.
    camera.zoom = camera.levelZoom = level.cameraZoom;
    // The hook gets the centre of the camera bounds and the larger half extent. Bounds of
    // -3392..2388 by -933..1105 give centre (-502, 86) and 2890, the larger of 2890 and 1019.
    if (const auto& placeReverb = SceneState::Instance().placeReverb) {
        const glm::vec2 halfExtents = (camera.maxBounds - camera.minBounds) * 0.5f;
        placeReverb((camera.minBounds + camera.maxBounds) * 0.5f, std::max(halfExtents.x, halfExtents.y));
    }
    maxEntityCount = level.maxEntityCount;
    // Kept as the tile set to save when no tileSetText hook is set.
    loadedTileSet = level.tileSet;

    if (const auto& startLoaded = SceneState::Instance().startLoaded) startLoaded({level.startX, level.startY});

    const std::vector<Entity> created = CreateLevelEntities(level.entities);
    // A level without entities leaves firstEntity at its earlier value.
    if (!created.empty()) firstEntity = created.front();
    // Needs all the level's entities to exist, so it follows the creation loop and is not part of
    // it.
    AttachLevelParents(created);
    if (!level.tileSet.empty() && tileSetLoaded) tileSetLoaded(level.tileSet);

    // The position is set before cameraPlaced is called, so that hook finds the camera at the
    // level's start.
    camera.position = {level.startX, level.startY};
    camera.depth = 0;
    // The camera system follows again and the UI system starts from here.
    if (const auto& cameraPlaced = SceneState::Instance().cameraPlaced) cameraPlaced();
    return true;
}

bool ObjectFactory::CreateLevelFile(const std::string& path, std::int32_t slots) {
    // Zero slots is allowed and gives a file with the header keys alone.
    if (slots < 0) {
        std::cerr << "Level \"" << path << "\" not created: " << slots << " entity slots\n";
        return false;
    }
    return WriteFileAtomically(path, LevelFileText(slots));
}

// Collects the whole save in memory before any file is touched. When it returns false `updates` is
// only partly filled and must not be written.
bool ObjectFactory::LevelMemberUpdates(std::vector<MemberUpdate>& updates) const {
    const CameraState& camera = CameraState::Instance();
    const auto& startPosition = SceneState::Instance().startPosition;
    const glm::vec2 start = startPosition ? startPosition() : glm::vec2{0.f, 0.f};
    updates = {MemberUpdate::Float("CameraMinX", camera.minBounds.x),
               MemberUpdate::Float("CameraMinY", camera.minBounds.y),
               MemberUpdate::Float("CameraMaxX", camera.maxBounds.x),
               MemberUpdate::Float("CameraMaxY", camera.maxBounds.y),
               MemberUpdate::Float("CameraZoom", camera.levelZoom),
               MemberUpdate::Float("StartPosX", start.x),
               MemberUpdate::Float("StartPosY", start.y),
               MemberUpdate::String("Tileset", tileSetText ? tileSetText() : loadedTileSet)};

    EcsWorld& world = World();
    std::vector<Entity> saved;
    std::unordered_map<Entity, std::int32_t> savedIndex;
    // All saved entities get their index first, since a parent may come later in the order than
    // its child. With saved ids 10, 14 and 17, an entity whose parent is 14 stores 1.
    for (Entity entity : world.GetActiveEntities()) {
        if (!world.HasComponent<SaveComponent>(entity)) continue;
        savedIndex.emplace(entity, static_cast<std::int32_t>(saved.size()));
        saved.push_back(entity);
    }
    // A file that held more entities before keeps its surplus slot keys; this count is what stops
    // the reader from taking them.
    updates.push_back(MemberUpdate::Int("EntityCount", static_cast<std::int32_t>(saved.size())));

    for (std::size_t i = 0; i < saved.size(); ++i) {
        const Entity entity = saved[i];
        // A copy, so setting the id on it does not alter the world's own record.
        HierarchyInfo info = world.GetHierarchyInfo(entity);
        info.entity = entity;
        std::string record, problem;
        // One unreadable record stops the whole save, so the file on disk keeps its last complete
        // state.
        if (!EntityToReadableText(info, record, problem)) {
            std::cerr << "Entity " << entity << " \"" << info.name << "\" cannot be saved: " << problem
                      << " (nothing escapes them); the level is not saved\n";
            return false;
        }
        // The parent is stored as its index among the saved entities. An entity whose parent is
        // not saved is stored as a root.
        std::int32_t parentIndex = 65535;
        if (auto found = savedIndex.find(info.parent); info.parent != NO_ENTITY && found != savedIndex.end())
            parentIndex = found->second;
        const std::string index = std::to_string(i);
        // The bits are written as a signed number, so a set bit 31 would come out negative;
        // KeyReader::Bits accepts both signs and gives the same bits back.
        updates.push_back(
            MemberUpdate::Int("Signature" + index, static_cast<std::int32_t>(StoredSignature(entity).to_ulong())));
        updates.push_back(MemberUpdate::String("Entity" + index, std::move(record)));
        updates.push_back(MemberUpdate::Int("EntityParent" + index, parentIndex));
    }
    return true;
}

bool ObjectFactory::WriteLevel(const std::string& path) {
    std::vector<MemberUpdate> updates;
    // Updates a file that must already exist, and a failed collection stops before the file is
    // opened.
    return LevelMemberUpdates(updates) && ApplyMemberUpdates(path, updates);
}

bool ObjectFactory::WriteNewLevel(const std::string& path, std::int32_t slots) {
    std::vector<MemberUpdate> updates;
    return LevelMemberUpdates(updates) && WriteNewLevel(path, slots, updates);
}

bool ObjectFactory::WriteNewLevel(const std::string& path, std::int32_t slots, const std::vector<MemberUpdate>& updates) {
    if (slots < 0) {
        std::cerr << "Level \"" << path << "\" not created: " << slots << " entity slots\n";
        return false;
    }
    rapidjson::Document document;
    // The blank text is parsed in memory and the updates are set into it, so the disk is touched
    // only by the final write and no half-filled level appears there.
    document.Parse(LevelFileText(slots).c_str());
    std::string text;
    return UpdatedText(document, updates, path, text) && WriteFileAtomically(path, text);
}

// ---- member writers -------------------------------------------------------------------------

bool ObjectFactory::ApplyMemberUpdates(const std::string& path, const std::vector<MemberUpdate>& updates) {
    rapidjson::Document document;
    std::string error;
    const JsonRead read = ReadJsonFile(path, document, error);
    if (read != JsonRead::Ok) {
        // A refused number or nesting depth is also NotJson, but the document was never parsed
        // then and holds no error code, so only the general message below is printed.
        if (read == JsonRead::CannotOpen)
            std::cerr << "Could not open file for reading!\n";
        else if (document.HasParseError())
            std::cout << "Error  : " << static_cast<int>(document.GetParseError()) << '\n'
                      << "Offset : " << document.GetErrorOffset() << '\n';
        std::cerr << "\"" << path << "\" " << error << "; it is not changed\n";
        return false;
    }
    // Setting members looks keys up in the document, which needs an object.
    if (!document.IsObject()) {
        std::cerr << "\"" << path << "\" does not hold a JSON object; it is not changed\n";
        return false;
    }
    std::string text;
    // KeepEquivalent leaves a stored parent of -1 alone when the update says 65535, so an
    // unchanged root entity does not alter the file.
    if (!UpdatedText(document, updates, path, text, Spelling::KeepEquivalent)) return false;
    // A file that ended with a line break keeps it.
    if (EndsWithLineBreak(path)) text += '\n';
    // Comes after the line break test, which has to see the old file before this replaces it.
    return WriteFileAtomically(path, text);
}

// Returns true when the write failed, the reverse of ApplyMemberUpdates. The int and string
// setters below do the same, so callers must not read true as success.
bool ObjectFactory::SetFloatMember(const std::string& path, const std::string& key, float value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::Float(key, value)});
}

bool ObjectFactory::SetIntMember(const std::string& path, const std::string& key, std::int32_t value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::Int(key, value)});
}

bool ObjectFactory::SetStringMember(const std::string& path, const std::string& key, const std::string& value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::String(key, value)});
}

// ---- level list -----------------------------------------------------------------------------

bool ObjectFactory::ReadLevelList(const std::string& path, std::vector<std::string>& names, std::string& error) {
    rapidjson::Document document;
    if (ReadJsonFile(path, document, error) != JsonRead::Ok) {
        error = "\"" + path + "\" " + error;
        return false;
    }
    // A document that is not an object gets an empty index, so it is reported as a missing "Files"
    // key.
    const Members members = document.IsObject() ? IndexMembers(document) : Members{};
    KeyReader keys(members, path);
    std::string files;
    if (!keys.String("Files", files)) {
        error = keys.message;
        return false;
    }
    // Names are appended without clearing `names`. Empty pieces are skipped because JoinNames ends
    // each name with ";", as in "a;b;".
    for (const std::string& name : TextForm::Split(files))
        if (!name.empty()) names.push_back(name);
    return true;
}

bool ObjectFactory::LoadLevelList(const std::string& path) {
    std::string error;
    // Reads straight into the shared list; names are added only after the file and key were
    // accepted, so a failure leaves the list as it was.
    if (!ReadLevelList(path, SceneState::Instance().levels, error)) {
        std::cerr << "Level list " << error << "; no levels are listed\n";
        return false;
    }
    return true;
}

bool ObjectFactory::SaveLevelList() {
    // The negation turns SetStringMember's true-on-failure into true on success. The list file
    // must already exist, as its other keys are kept.
    return !SetStringMember(LEVEL_LIST_PATH, "Files", JoinNames(SceneState::Instance().levels));
}

}  // namespace Vantor
