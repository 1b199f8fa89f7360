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
#include "engine/core/Assert.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TextForm.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/SceneState.h"

namespace Vantor {

bool IsSafeFileName(const std::string& name, const char* what) {
    const bool safe = !name.empty() && name.find_first_of(std::string("/\\;\0", 4)) == std::string::npos &&
                      name.find("..") == std::string::npos;
    if (!safe)
        std::cerr << "The " << what << " \"" << name
                  << "\" is refused: a name must not be empty or hold \"/\", \"\\\", \";\" or \"..\"\n";
    return safe;
}

namespace {

using Members = std::unordered_map<std::string_view, const rapidjson::Value*>;

// Looks keys up in one pass over the object; the first of two equal keys wins, as FindMember does.
Members IndexMembers(const rapidjson::Value& object) {
    Members members;
    members.reserve(object.MemberCount());
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
        members.emplace(std::string_view(member->name.GetString(), member->name.GetStringLength()), &member->value);
    return members;
}

// Reads typed keys of a JSON object and reports the first problem, naming the file and key.
class KeyReader {
public:
    KeyReader(const Members& members, std::string file) : members(members), file(std::move(file)) {}

    bool Number(const std::string& key, float& value) {
        const rapidjson::Value* found = Find(key, "a number");
        if (!found) return false;
        if (!found->IsNumber()) return Fail(key, "is not a number");
        value = static_cast<float>(found->GetDouble());
        return true;
    }
    bool Int(const std::string& key, std::int32_t& value) {
        const rapidjson::Value* found = Find(key, "an integer");
        if (!found) return false;
        if (!found->IsInt()) return Fail(key, "is not a 32-bit integer");
        value = found->GetInt();
        return true;
    }
    // A signature: any integer that fits in 32 bits, signed or not.
    bool Bits(const std::string& key, Signature& value) {
        const rapidjson::Value* found = Find(key, "an integer");
        if (!found) return false;
        if (found->IsUint())
            value = Signature(found->GetUint());
        else if (found->IsInt())
            value = Signature(static_cast<std::uint32_t>(found->GetInt()));
        else
            return Fail(key, "is not a 32-bit integer");
        return true;
    }
    bool String(const std::string& key, std::string& value) {
        const rapidjson::Value* found = Find(key, "a string");
        if (!found) return false;
        if (!found->IsString()) return Fail(key, "is not a string");
        value.assign(found->GetString(), found->GetStringLength());
        return true;
    }
    bool Fail(const std::string& key, const std::string& problem) {
        message = "\"" + file + "\": key \"" + key + "\" " + problem;
        return false;
    }

    std::string message;

private:
    const rapidjson::Value* Find(const std::string& key, const char* expected) {
        auto found = members.find(key);
        if (found != members.end()) return found->second;
        Fail(key, std::string("is missing (expected ") + expected + ")");
        return nullptr;
    }

    const Members& members;
    std::string file;
};

// One entity of a level file, read and checked before the scene changes.
struct StagedEntity {
    EntityRecordParts parts;
    StagedComponents components;
    std::int32_t parent = -1;
};

}  // namespace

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
    if (!document.IsObject()) {
        message = "\"" + path + "\" does not hold a JSON object";
        return false;
    }
    const Members members = IndexMembers(document);
    KeyReader keys(members, path);
    std::int32_t count = 0;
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

    level.entities.resize(static_cast<std::size_t>(count));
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
    EcsWorld& world = World();
    std::vector<Entity> created;
    created.reserve(staged.size());
    for (StagedEntity& entry : staged) {
        const Entity entity = world.CreateEntity();
        created.push_back(entity);
        AddStagedComponents(entity, entry.components, true);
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
    if (created.empty()) return;
    const Entity first = created.front();
    const Entity last = created.back();
    for (Entity entity : created) {
        HierarchyInfo& info = World().GetHierarchyInfo(entity);
        const Entity parent = info.parent;
        if (parent == NO_ENTITY || parent == entity || parent < first || parent > last)
            info.parent = NO_ENTITY;
        else
            SendEvent(ParentSetEvent(parent, entity), {PARENT_CHILD_SYSTEM});
    }
}

std::string LevelFileText(std::int32_t slots) {
    std::vector<std::string> members = {
        "\"MaxEntityCount\": " + std::to_string(slots), "\"EntityCount\": 0", "\"CameraMinX\": -3392",
        "\"CameraMinY\": -933", "\"CameraMaxX\": 2388", "\"CameraMaxY\": 1105", "\"CameraZoom\": 1",
        "\"Tileset\": \"\"", "\"StartPosX\": 0", "\"StartPosY\": 0"};
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"Signature" + std::to_string(i) + "\": 0");
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"Entity" + std::to_string(i) + "\": \"\"");
    for (std::int32_t i = 0; i < slots; ++i) members.push_back("\"EntityParent" + std::to_string(i) + "\": -1");
    std::string text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i)
        text += "  " + members[i] + (i + 1 < members.size() ? ",\n" : "\n");
    return text + "}";
}

const char* const ARCHETYPE_FILE_TEXT = "{\n  \"Signature\": 0,\n  \"Entity\": \"\",\n  \"Children\": \"\"\n}";

rapidjson::Value ValueOf(const MemberUpdate& update, rapidjson::Document::AllocatorType& allocator) {
    if (const float* number = std::get_if<float>(&update.value)) return rapidjson::Value(static_cast<double>(*number));
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&update.value)) return rapidjson::Value(*integer);
    const std::string& text = std::get<std::string>(update.value);
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

bool EndsWithLineBreak(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0) return false;
    file.seekg(-1, std::ios::end);
    return file.get() == '\n';
}

// Whether `current` already reads back as the update's value, so rewriting it would only
// change its spelling: a number read as a float, an integer, and the two spellings of "no
// parent" (-1 in new files, 65535 as saves write it).
bool AlreadyHolds(const rapidjson::Value& current, const MemberUpdate& update) {
    constexpr std::int32_t NO_PARENT_NEW = -1;
    constexpr std::int32_t NO_PARENT_SAVED = 65535;
    if (const float* number = std::get_if<float>(&update.value))
        return current.IsNumber() && static_cast<float>(current.GetDouble()) == *number;
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&update.value)) {
        if (!current.IsInt()) return false;
        const bool parentKey = update.key.starts_with("EntityParent");
        const bool bothNone = parentKey && current.GetInt() == NO_PARENT_NEW && *integer == NO_PARENT_SAVED;
        return current.GetInt() == *integer || bothNone;
    }
    return false;
}

// Whether an update of a file already on disk leaves values that already hold what the
// update says as they are written, so saving an unchanged scene gives the file back byte for
// byte; a file made afresh takes every value in the writer's own spelling.
enum class Spelling { KeepEquivalent, Rewrite };

// Sets (or, when missing, appends) each key of a parsed object in turn.
void ApplyToDocument(rapidjson::Document& document, const std::vector<MemberUpdate>& updates, Spelling spelling) {
    auto& allocator = document.GetAllocator();
    for (const MemberUpdate& update : updates) {
        const rapidjson::Value key(update.key.data(), static_cast<rapidjson::SizeType>(update.key.size()));
        auto member = document.FindMember(key);
        const bool keep = spelling == Spelling::KeepEquivalent && member != document.MemberEnd() &&
                          AlreadyHolds(member->value, update);
        if (keep) continue;
        if (member != document.MemberEnd())
            member->value = ValueOf(update, allocator);
        else
            document.AddMember(rapidjson::Value(key, allocator), ValueOf(update, allocator), allocator);
    }
}

// Applies the updates to `document` (a JSON object) and gives its pretty text.
bool UpdatedText(rapidjson::Document& document, const std::vector<MemberUpdate>& updates, const std::string& path,
                 std::string& text, Spelling spelling = Spelling::Rewrite) {
    ApplyToDocument(document, updates, spelling);
    if (!PrettyJson(document, text)) {
        std::cerr << "Could not write \"" << path << "\": a value is not a finite number; the file is unchanged\n";
        return false;
    }
    return true;
}

}  // namespace

Signature StoredSignature(Entity entity) {
    return World().GetSignature(entity) & World().Catalog().StoredSignature();
}

namespace {

// The record of an entity as a prefab, without its children; false (with `problem`) when its
// text would not read back.
bool ArchetypeRecordOf(Entity entity, ArchetypeRecord& record, std::string& problem) {
    HierarchyInfo info = World().GetHierarchyInfo(entity);
    info.entity = entity;
    record.signature = StoredSignature(entity);
    return EntityToReadableText(info, record.entityText, problem);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += name + ";";
    return joined;
}

std::string ArchetypePath(const std::string& name) { return ARCHETYPES_FOLDER + name + ".json"; }

// Number of entities an archetype makes with its children, up to `limit` (beyond it the
// exact number does not matter).
std::uint64_t InstanceSize(const std::map<std::string, ArchetypeRecord>& archetypes, const std::string& name,
                           std::map<std::string, std::uint64_t>& known, std::uint64_t limit) {
    if (auto found = known.find(name); found != known.end()) return found->second;
    auto record = archetypes.find(name);
    if (record == archetypes.end()) return known[name] = 0;
    std::uint64_t size = 1;
    for (const std::string& child : TextForm::Split(record->second.children))
        if (!child.empty() && size <= limit) size += InstanceSize(archetypes, child, known, limit);
    return known[name] = std::min(size, limit + 1);
}

// An archetype read and checked, with its children, before any entity is created.
struct StagedInstance {
    std::string archetype;
    EntityRecordParts parts;
    StagedComponents components;
    std::vector<StagedInstance> children;
};

bool StageInstance(const std::map<std::string, ArchetypeRecord>& archetypes, const std::string& name,
                   StagedInstance& staged) {
    const ArchetypeRecord& record = archetypes.at(name);
    staged.archetype = name;
    std::string problem;
    if (!SplitEntityRecord(record.entityText, staged.parts))
        problem = "its entity text has no Name{...} and Tag{...} records";
    else if (!ReadComponents(record.signature, staged.parts.components, staged.components, problem))
        problem = "its entity text does not read: " + problem;
    if (!problem.empty()) {
        std::cerr << "Prefab \"" << name << "\": " << problem << "; nothing is created\n";
        return false;
    }
    for (const std::string& child : TextForm::Split(record.children)) {
        if (child.empty()) continue;
        if (!archetypes.count(child)) {
            std::cerr << "Prefab \"" << name << "\": child prefab \"" << child << "\" is not known; it is left out\n";
            continue;
        }
        staged.children.emplace_back();
        if (!StageInstance(archetypes, child, staged.children.back())) return false;
    }
    return true;
}

Entity CreateInstance(StagedInstance& staged, bool addToHierarchy, bool addSave) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    AddStagedComponents(entity, staged.components, addSave);
    if (addToHierarchy) {
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info = HierarchyInfo{};
        info.name = staged.parts.name;
        info.tag = staged.parts.tag;
        info.archetypeName = staged.archetype;
        info.entity = entity;
        ++SceneState::Instance().objectCount;
    }
    for (StagedInstance& child : staged.children) {
        const Entity childEntity = CreateInstance(child, addToHierarchy, addSave);
        if (addToHierarchy) SendEvent(ParentSetEvent(entity, childEntity), {PARENT_CHILD_SYSTEM});
    }
    return entity;
}

}  // namespace

// ---- levels ---------------------------------------------------------------------------------

bool ObjectFactory::ReadLevel(const std::string& path, CheckedLevel& level, std::string& problem) {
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
    const auto freeIds = entities.FreeIdCount() + static_cast<std::uint32_t>(entities.LivingCount());
    auto contents = std::make_shared<LevelContents>();
    if (!ReadLevelContents(document, path, freeIds, *contents, problem)) return false;
    level.contents = std::move(contents);
    return true;
}

bool ObjectFactory::LoadLevel(const std::string& path) {
    CheckedLevel level;
    std::string problem;
    if (!ReadLevel(path, level, problem)) {
        std::cerr << "Level " << problem << "; the level is not loaded\n";
        return false;
    }
    return BuildLevel(level);
}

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
    const std::shared_ptr<LevelContents> contents = std::move(checked.contents);
    LevelContents& level = *contents;
    const std::uint32_t freeIds = World().Entities().FreeIdCount();
    if (level.entities.size() > freeIds) {
        std::cerr << "Level of " << level.entities.size() << " entities not built: only " << freeIds
                  << " free entity ids\n";
        return false;
    }

    CameraState& camera = CameraState::Instance();
    camera.minBounds = {level.cameraMinX, level.cameraMinY};
    camera.maxBounds = {level.cameraMaxX, level.cameraMaxY};
    camera.zoom = camera.levelZoom = level.cameraZoom;
    if (const auto& placeReverb = SceneState::Instance().placeReverb) {
        const glm::vec2 halfExtents = (camera.maxBounds - camera.minBounds) * 0.5f;
        placeReverb((camera.minBounds + camera.maxBounds) * 0.5f, std::max(halfExtents.x, halfExtents.y));
    }
    maxEntityCount = level.maxEntityCount;
    loadedTileSet = level.tileSet;

    if (const auto& startLoaded = SceneState::Instance().startLoaded) startLoaded({level.startX, level.startY});

    const std::vector<Entity> created = CreateLevelEntities(level.entities);
    if (!created.empty()) firstEntity = created.front();
    AttachLevelParents(created);
    if (!level.tileSet.empty() && tileSetLoaded) tileSetLoaded(level.tileSet);

    camera.position = {level.startX, level.startY};
    camera.depth = 0;
    // The camera system follows again and the UI system starts from here.
    if (const auto& cameraPlaced = SceneState::Instance().cameraPlaced) cameraPlaced();
    return true;
}

bool ObjectFactory::CreateLevelFile(const std::string& path, std::int32_t slots) {
    if (slots < 0) {
        std::cerr << "Level \"" << path << "\" not created: " << slots << " entity slots\n";
        return false;
    }
    return WriteFileAtomically(path, LevelFileText(slots));
}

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
    for (Entity entity : world.GetActiveEntities()) {
        if (!world.HasComponent<SaveComponent>(entity)) continue;
        savedIndex.emplace(entity, static_cast<std::int32_t>(saved.size()));
        saved.push_back(entity);
    }
    updates.push_back(MemberUpdate::Int("EntityCount", static_cast<std::int32_t>(saved.size())));

    for (std::size_t i = 0; i < saved.size(); ++i) {
        const Entity entity = saved[i];
        HierarchyInfo info = world.GetHierarchyInfo(entity);
        info.entity = entity;
        std::string record, problem;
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
        updates.push_back(
            MemberUpdate::Int("Signature" + index, static_cast<std::int32_t>(StoredSignature(entity).to_ulong())));
        updates.push_back(MemberUpdate::String("Entity" + index, std::move(record)));
        updates.push_back(MemberUpdate::Int("EntityParent" + index, parentIndex));
    }
    return true;
}

bool ObjectFactory::WriteLevel(const std::string& path) {
    std::vector<MemberUpdate> updates;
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
        if (read == JsonRead::CannotOpen)
            std::cerr << "Could not open file for reading!\n";
        else if (document.HasParseError())
            std::cout << "Error  : " << static_cast<int>(document.GetParseError()) << '\n'
                      << "Offset : " << document.GetErrorOffset() << '\n';
        std::cerr << "\"" << path << "\" " << error << "; it is not changed\n";
        return false;
    }
    if (!document.IsObject()) {
        std::cerr << "\"" << path << "\" does not hold a JSON object; it is not changed\n";
        return false;
    }
    std::string text;
    if (!UpdatedText(document, updates, path, text, Spelling::KeepEquivalent)) return false;
    // A file that ended with a line break keeps it.
    if (EndsWithLineBreak(path)) text += '\n';
    return WriteFileAtomically(path, text);
}

bool ObjectFactory::SetFloatMember(const std::string& path, const std::string& key, float value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::Float(key, value)});
}

bool ObjectFactory::SetIntMember(const std::string& path, const std::string& key, std::int32_t value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::Int(key, value)});
}

bool ObjectFactory::SetStringMember(const std::string& path, const std::string& key, const std::string& value) {
    return !ApplyMemberUpdates(path, {MemberUpdate::String(key, value)});
}

// ---- archetypes -----------------------------------------------------------------------------

void ObjectFactory::LoadArchetypes() {
    rapidjson::Document list;
    std::string error;
    if (ReadJsonFile(ARCHETYPE_LIST_PATH, list, error) != JsonRead::Ok) {
        std::cerr << "Archetype list \"" << ARCHETYPE_LIST_PATH << "\" " << error << "; no prefabs are loaded\n";
        return;
    }
    std::string names;
    const Members listMembers = list.IsObject() ? IndexMembers(list) : Members{};
    KeyReader listKeys(listMembers, ARCHETYPE_LIST_PATH);
    if (!listKeys.String("ArchetypeList", names)) {
        std::cerr << "Archetype list " << listKeys.message << "; no prefabs are loaded\n";
        return;
    }
    for (const std::string& name : TextForm::Split(names)) {
        if (name.empty() || !IsSafeFileName(name, "prefab name")) continue;
        const std::string path = ArchetypePath(name);
        rapidjson::Document file;
        if (ReadJsonFile(path, file, error) != JsonRead::Ok) {
            std::cerr << "Prefab \"" << path << "\" " << error << "; it is not loaded\n";
            continue;
        }
        const Members members = file.IsObject() ? IndexMembers(file) : Members{};
        KeyReader keys(members, path);
        ArchetypeRecord record;
        if (!keys.Bits("Signature", record.signature) || !keys.String("Children", record.children) ||
            !keys.String("Entity", record.entityText)) {
            std::cerr << "Prefab " << keys.message << "; it is not loaded\n";
            continue;
        }
        archetypes[name] = std::move(record);
    }
}

bool ObjectFactory::CreateArchetypeFile(const std::string& path) { return WriteFileAtomically(path, ARCHETYPE_FILE_TEXT); }

bool ObjectFactory::AddArchetype(Entity entity) {
    EcsWorld& world = World();
    if (!world.IsAlive(entity)) return false;
    const HierarchyInfo& info = world.GetHierarchyInfo(entity);
    if (!IsSafeFileName(info.name, "prefab name")) return false;
    ArchetypeRecord record;
    std::string problem;
    if (!ArchetypeRecordOf(entity, record, problem)) {
        std::cerr << "Prefab \"" << info.name << "\" is not saved: " << problem << '\n';
        return false;
    }
    for (Entity child : info.children) record.children += world.GetHierarchyInfo(child).name + ";";
    archetypes[info.name] = std::move(record);
    return CreateArchetypeFile(ArchetypePath(info.name)) && SaveArchetypeList();
}

// Gathers the archetype records that saving `entity` under `name`, with its children, writes.
// A child whose name repeats an ancestor's would make the prefab contain itself: refused.
bool ObjectFactory::CollectArchetypeFiles(Entity entity, const std::string& name,
                                          std::vector<std::string>& ancestorNames, std::set<Entity>& visited,
                                          std::map<std::string, ArchetypeRecord>& files) const {
    EcsWorld& world = World();
    for (const std::string& ancestor : ancestorNames)
        if (ancestor == name) {
            std::cerr << "Prefab \"" << ancestorNames.front() << "\" would contain itself through child \"" << name
                      << "\"; nothing is saved\n";
            return false;
        }
    // A broken hierarchy (an entity that is its own ancestor, or a child listed twice) would
    // loop or multiply the family.
    if (!visited.insert(entity).second) {
        std::cerr << "Prefab \"" << ancestorNames.front() << "\": entity " << entity
                  << " appears twice in its family; nothing is saved\n";
        return false;
    }
    if (ancestorNames.size() >= MAX_PREFAB_DEPTH) {
        std::cerr << "Prefab \"" << ancestorNames.front() << "\" nests children deeper than " << MAX_PREFAB_DEPTH
                  << " levels; nothing is saved\n";
        return false;
    }
    if (!world.IsAlive(entity) || !IsSafeFileName(name, "prefab name")) return false;

    ArchetypeRecord record;
    std::string problem;
    if (!ArchetypeRecordOf(entity, record, problem)) {
        std::cerr << "Prefab \"" << name << "\" cannot be saved: " << problem << "; nothing is saved\n";
        return false;
    }

    ancestorNames.push_back(name);
    for (Entity child : world.GetHierarchyInfo(entity).children) {
        const std::string childName = world.GetHierarchyInfo(child).name;
        if (!CollectArchetypeFiles(child, childName, ancestorNames, visited, files)) return false;
        record.children += childName + ";";
    }
    ancestorNames.pop_back();
    // Children come first, so of two equal names the later one in save order wins.
    files[name] = std::move(record);
    return true;
}

bool ObjectFactory::SaveArchetype(const std::string& name, Entity entity) {
    std::map<std::string, ArchetypeRecord> files;
    std::vector<std::string> ancestorNames;
    std::set<Entity> visited;
    if (!CollectArchetypeFiles(entity, name, ancestorNames, visited, files)) return false;

    bool saved = true;
    bool listChanged = false;
    for (auto& [fileName, record] : files) {
        const std::vector<MemberUpdate> updates = {
            MemberUpdate::Int("Signature", static_cast<std::int32_t>(record.signature.to_ulong())),
            MemberUpdate::String("Entity", record.entityText), MemberUpdate::String("Children", record.children)};
        rapidjson::Document file;
        file.Parse(ARCHETYPE_FILE_TEXT);
        std::string text;
        if (!UpdatedText(file, updates, ArchetypePath(fileName), text) ||
            !WriteFileAtomically(ArchetypePath(fileName), text)) {
            saved = false;
            continue;
        }
        // The prefab in memory follows the file, so the next instance is the saved one.
        listChanged |= archetypes.count(fileName) == 0;
        archetypes[fileName] = std::move(record);
    }
    if (listChanged) saved = SaveArchetypeList() && saved;
    return saved;
}

bool ObjectFactory::SaveArchetypeList() {
    std::vector<std::string> names;
    for (const auto& entry : archetypes) names.push_back(entry.first);
    return !SetStringMember(ARCHETYPE_LIST_PATH, "ArchetypeList", JoinNames(names));
}

namespace {
// Depth-first walk of the prefab graph; each prefab's subtree height is worked out once.
struct FamilyWalk {
    const std::map<std::string, ArchetypeRecord>& archetypes;
    std::map<std::string, std::size_t> heights;
    std::vector<std::string> path;
    std::string problem;

    // The height of the family below `name`, or false when it loops or nests too deep.
    bool Visit(const std::string& name, std::size_t& height) {
        if (path.size() >= MAX_PREFAB_DEPTH) return Fits(0);
        if (std::find(path.begin(), path.end(), name) != path.end()) {
            problem = "contains itself (through \"" + path.back() + "\")";
            return false;
        }
        if (auto known = heights.find(name); known != heights.end()) return Fits(height = known->second);
        height = 0;
        auto record = archetypes.find(name);
        if (record != archetypes.end()) {
            path.push_back(name);
            for (const std::string& child : TextForm::Split(record->second.children)) {
                std::size_t below = 0;
                if (child.empty()) continue;
                if (!Visit(child, below)) return false;
                height = std::max(height, below + 1);
            }
            path.pop_back();
        }
        heights[name] = height;
        return Fits(height);
    }

    bool Fits(std::size_t height) {
        if (path.size() + height < MAX_PREFAB_DEPTH) return true;
        problem = "nests children deeper than " + std::to_string(MAX_PREFAB_DEPTH) + " levels";
        return false;
    }
};
}  // namespace

bool ObjectFactory::CheckPrefabFamily(const std::string& name, std::string& problem) const {
    FamilyWalk walk{archetypes, {}, {}, {}};
    std::size_t height = 0;
    if (walk.Visit(name, height)) return true;
    problem = walk.problem;
    return false;
}

Entity ObjectFactory::InstantiateArchetype(const std::string& name, bool addToHierarchy, bool addSave) {
    if (!archetypes.count(name)) return NO_ENTITY;
    std::string problem;
    if (!CheckPrefabFamily(name, problem)) {
        std::cerr << "Prefab \"" << name << "\" " << problem << "; nothing is created\n";
        return NO_ENTITY;
    }
    const std::uint64_t freeIds = World().Entities().FreeIdCount();
    std::map<std::string, std::uint64_t> sizes;
    if (InstanceSize(archetypes, name, sizes, freeIds) > freeIds) {
        std::cerr << "Prefab \"" << name << "\" would make more entities than the " << freeIds
                  << " free ids; nothing is created\n";
        return NO_ENTITY;
    }
    StagedInstance staged;
    if (!StageInstance(archetypes, name, staged)) return NO_ENTITY;
    return CreateInstance(staged, addToHierarchy, addSave);
}

// ---- level list -----------------------------------------------------------------------------

bool ObjectFactory::ReadLevelList(const std::string& path, std::vector<std::string>& names, std::string& error) {
    rapidjson::Document document;
    if (ReadJsonFile(path, document, error) != JsonRead::Ok) {
        error = "\"" + path + "\" " + error;
        return false;
    }
    const Members members = document.IsObject() ? IndexMembers(document) : Members{};
    KeyReader keys(members, path);
    std::string files;
    if (!keys.String("Files", files)) {
        error = keys.message;
        return false;
    }
    for (const std::string& name : TextForm::Split(files))
        if (!name.empty()) names.push_back(name);
    return true;
}

bool ObjectFactory::LoadLevelList(const std::string& path) {
    std::string error;
    if (!ReadLevelList(path, SceneState::Instance().levels, error)) {
        std::cerr << "Level list " << error << "; no levels are listed\n";
        return false;
    }
    return true;
}

bool ObjectFactory::SaveLevelList() {
    return !SetStringMember(LEVEL_LIST_PATH, "Files", JoinNames(SceneState::Instance().levels));
}

}  // namespace Vantor
