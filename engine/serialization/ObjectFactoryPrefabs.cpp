// ObjectFactory's prefabs (archetypes): the list and the files under Resources/Archetypes, saving
// an entity with its children as prefabs, and making entities from a prefab, each read and
// checked before anything is created.
#include "ObjectFactory.h"

#include <algorithm>
#include <iostream>

#include "EntityText.h"
#include "JsonFile.h"
#include "JsonMembers.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TextForm.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/SceneState.h"

namespace Vantor {

namespace {

// Has the three keys LoadArchetypes insists on; SaveArchetype also parses it as the base whose
// values it then replaces.
const char* const ARCHETYPE_FILE_TEXT = "{\n  \"Signature\": 0,\n  \"Entity\": \"\",\n  \"Children\": \"\"\n}";

// The record of an entity as a prefab, without its children; false (with `problem`) when its
// text would not read back.
bool ArchetypeRecordOf(Entity entity, ArchetypeRecord& record, std::string& problem) {
    // Works on a copy, so setting the entity id here leaves the world's own record alone.
    // record.children is not touched; callers fill it, each in its own way.
    HierarchyInfo info = World().GetHierarchyInfo(entity);
    info.entity = entity;
    record.signature = StoredSignature(entity);
    return EntityToReadableText(info, record.entityText, problem);
}

// The name goes into the path unchecked, so callers must have passed it through IsSafeFileName
// first.
std::string ArchetypePath(const std::string& name) { return ARCHETYPES_FOLDER + name + ".json"; }

// Number of entities an archetype makes with its children, up to `limit` (beyond it the
// exact number does not matter).
std::uint64_t InstanceSize(const std::map<std::string, ArchetypeRecord>& archetypes, const std::string& name,
                           std::map<std::string, std::uint64_t>& known, std::uint64_t limit) {
    // Each prefab is counted once however often it is listed. The recursion has no loop guard of
    // its own: CheckPrefabFamily must have accepted the family first.
    if (auto found = known.find(name); found != known.end()) return found->second;
    auto record = archetypes.find(name);
    // An unknown child counts as nothing because StageInstance leaves it out as well.
    if (record == archetypes.end()) return known[name] = 0;
    std::uint64_t size = 1;
    for (const std::string& child : TextForm::Split(record->second.children))
        if (!child.empty() && size <= limit) size += InstanceSize(archetypes, child, known, limit);
    // Capping at limit + 1 keeps "too many" recognisable while sums cannot overflow. With a limit
    // of 10 and a child of size 6 listed twice, 1 + 6 + 6 = 13 is stored as 11, which the caller
    // still sees as above 10.
    return known[name] = std::min(size, limit + 1);
}

// An archetype read and checked, with its children, before any entity is created.
struct StagedInstance {
    std::string archetype;
    EntityRecordParts parts;
    // Read from parts.components under the record's signature; CreateInstance attaches them to the
    // new entity.
    StagedComponents components;
    // One entry for each listing of a child, in list order, so a child named twice is staged
    // twice.
    std::vector<StagedInstance> children;
};

// Fills `staged` depth first from the records in memory. `name` must be known, since at() throws
// otherwise, and the family must be free of loops. On false, `staged` may be half filled and has
// to be dropped.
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
        // An unknown child is only reported and skipped, while a known child whose text does not
        // read refuses the whole instance.
        if (!archetypes.count(child)) {
            std::cerr << "Prefab \"" << name << "\": child prefab \"" << child << "\" is not known; it is left out\n";
            continue;
        }
        staged.children.emplace_back();
        // The reference to back() stays valid during the recursion, which grows only that child's
        // own list and not this one.
        if (!StageInstance(archetypes, child, staged.children.back())) return false;
    }
    return true;
}

// Creates the parent before its children. Everything that can be refused was checked earlier:
// there is no failure path here, so the caller must already know that enough ids are free.
Entity CreateInstance(StagedInstance& staged, bool addToHierarchy, bool addSave) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    AddStagedComponents(entity, staged.components, addSave);
    if (addToHierarchy) {
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        // Starts from a blank record so that nothing already in this entity's slot, such as old
        // children, shows up in the new one.
        info = HierarchyInfo{};
        info.name = staged.parts.name;
        info.tag = staged.parts.tag;
        info.archetypeName = staged.archetype;
        info.entity = entity;
        ++SceneState::Instance().objectCount;
    }
    for (StagedInstance& child : staged.children) {
        const Entity childEntity = CreateInstance(child, addToHierarchy, addSave);
        // The link is sent only after the child and its own descendants exist. Without
        // addToHierarchy the children are still created, but no parent is set for them.
        if (addToHierarchy) SendEvent(ParentSetEvent(entity, childEntity), {PARENT_CHILD_SYSTEM});
    }
    return entity;
}

}  // namespace

// Adds to the prefabs in memory or replaces those of the same name; it does not clear the map
// first. A bad list stops the load, whereas a bad prefab file costs only that prefab.
void ObjectFactory::LoadArchetypes() {
    rapidjson::Document list;
    std::string error;
    if (ReadJsonFile(ARCHETYPE_LIST_PATH, list, error) != JsonRead::Ok) {
        std::cerr << "Archetype list \"" << ARCHETYPE_LIST_PATH << "\" " << error << "; no prefabs are loaded\n";
        return;
    }
    std::string names;
    // A root that is not an object is treated as having no members, so it ends in the reader's
    // message about the key instead of an invalid member access.
    const Members listMembers = list.IsObject() ? IndexMembers(list) : Members{};
    KeyReader listKeys(listMembers, ARCHETYPE_LIST_PATH);
    if (!listKeys.String("ArchetypeList", names)) {
        std::cerr << "Archetype list " << listKeys.message << "; no prefabs are loaded\n";
        return;
    }
    for (const std::string& name : TextForm::Split(names)) {
        // The name is about to become part of a path, so the check has to come before
        // ArchetypePath.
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
        // The record is stored only when all three keys read, so a partly filled one never reaches
        // the map.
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
    // Children are recorded by name alone; this call makes no records for them, unlike
    // SaveArchetype, which gathers the whole family.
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
    // ancestorNames holds the path from the saved root down to this entity's parent. Only that
    // path is compared, so siblings and cousins may share a name.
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
    // With 64 names above it an entity is refused, so the root and 63 levels below it are
    // accepted, the same bound FamilyWalk applies when a prefab is instantiated.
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
        // A refusal leaves ancestorNames and `files` partly filled; the false travels straight up
        // and SaveArchetype drops them.
        if (!CollectArchetypeFiles(child, childName, ancestorNames, visited, files)) return false;
        record.children += childName + ";";
    }
    ancestorNames.pop_back();
    // Children come first, so of two equal names the later one in save order wins.
    files[name] = std::move(record);
    return true;
}

// Gathers and checks the whole family before writing its first file. After that each file stands
// alone: one that fails makes the result false, but the others are still written.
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
        // Starts from the blank template rather than the file on disk, so nothing of an earlier
        // save carries over.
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
    // The call stands on the left of && so that the list is written even when a file failed;
    // otherwise new prefabs that were saved would be absent from it.
    if (listChanged) saved = SaveArchetypeList() && saved;
    return saved;
}

bool ObjectFactory::SaveArchetypeList() {
    std::vector<std::string> names;
    for (const auto& entry : archetypes) names.push_back(entry.first);
    // SetStringMember returns true on failure, hence the negation. The names come out in the map's
    // sorted order.
    return !SetStringMember(ARCHETYPE_LIST_PATH, "ArchetypeList", JoinNames(names));
}

namespace {
// Depth-first walk of the prefab graph; each prefab's subtree height is worked out once.
struct FamilyWalk {
    const std::map<std::string, ArchetypeRecord>& archetypes;
    // Filled in only once a prefab's whole subtree has been walked, so those still on `path` have
    // no entry.
    std::map<std::string, std::size_t> heights;
    // The prefabs from the root down to the one being visited; its size is the current depth. It
    // is not unwound on failure, so a walk serves one check only.
    std::vector<std::string> path;
    std::string problem;

    // The height of the family below `name`, or false when it loops or nests too deep.
    bool Visit(const std::string& name, std::size_t& height) {
        // Bounds the recursion itself. Fits(0) is false at this depth and is called to set the
        // message.
        if (path.size() >= MAX_PREFAB_DEPTH) return Fits(0);
        // For A listing B and B listing A, the path is A, B when A comes up again, and the message
        // names B as the one that leads back.
        if (std::find(path.begin(), path.end(), name) != path.end()) {
            problem = "contains itself (through \"" + path.back() + "\")";
            return false;
        }
        // A known height still has to fit at this depth: a family of height 3 passes below 60
        // ancestors (63) but not below 61 (64).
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
            // Removed before Fits below, which expects the path to hold only the ancestors of this
            // prefab.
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

// The order of the checks matters: the family check makes the two recursive walks after it finite,
// and the size check keeps staging from building a huge tree. Twenty prefabs in a chain, each but
// the last listing the next twice, would make 1,048,575 entities. Entities appear only in the last
// step, so each refusal leaves the world unchanged.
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

}  // namespace Vantor
