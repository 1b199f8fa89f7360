#pragma once
// Turns level, archetype (prefab) and level-list files into entities and writes them back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Types.h"
#include "engine/serialization/JsonMembers.h"

namespace Vantor {

inline const std::string LEVELS_FOLDER = "Resources/Levels/";
inline const std::string LEVEL_LIST_PATH = "Resources/Levels.json";
inline const std::string ARCHETYPES_FOLDER = "Resources/Archetypes/";
inline const std::string ARCHETYPE_LIST_PATH = "Resources/Archetypes/Archetypes.json";

// Deepest nesting of prefab children (and of an entity family saved as prefabs) that is
// accepted; deeper ones are refused, so walking a family never runs out of stack.
constexpr std::size_t MAX_PREFAB_DEPTH = 64;

// The entity's signature as files store it: only the bits of types registered as stored
// (the tile map, parent link and save marker are rebuilt at run time instead).
Signature StoredSignature(Entity entity);

struct ArchetypeRecord {
    std::string children;    // child archetype names, each followed by ";"
    std::string entityText;  // the entity's text record
    Signature signature;
};

// A name that becomes a file name must stay inside its folder: no separators, no "..", no
// ";" (it separates the names in the list files), not empty. Prints why when refused.
bool IsSafeFileName(const std::string& name, const char* what);

struct LevelContents;

// A level file read and checked whole, ready to be built into the scene: building it cannot
// fail on anything the file holds.
class CheckedLevel {
public:
    bool Empty() const { return contents == nullptr; }

private:
    friend class ObjectFactory;
    std::shared_ptr<LevelContents> contents;
};

class ObjectFactory {
public:
    // Level files. Each returns false, with a message naming the file and the key, when the
    // file cannot be read or holds something unusable; the scene is then left as it was.
    bool LoadLevel(const std::string& path);
    bool LoadLevelDocument(const rapidjson::Document& document, const std::string& path);
    // Reads and checks the whole level file without touching the scene. False, with `problem`
    // naming the file and the key, when it cannot be loaded.
    static bool ReadLevel(const std::string& path, CheckedLevel& level, std::string& problem);
    static bool ReadLevelDocument(const rapidjson::Document& document, const std::string& path, CheckedLevel& level,
                                  std::string& problem);
    // Builds a checked level into the scene (normally just emptied). False, with a message,
    // only when the scene has fewer free entity ids than the level has entities; nothing is
    // built then. The level is used up (Empty() afterwards).
    bool BuildLevel(CheckedLevel& level);
    // Writes a new level file with `slots` empty entity slots.
    bool CreateLevelFile(const std::string& path, std::int32_t slots);
    // Stores the current scene into an existing level file, in one rewrite of the file.
    bool WriteLevel(const std::string& path);
    // Writes the current scene as a fresh level file of `slots` slots, in one write: a scene
    // that cannot be stored leaves whatever file was there untouched.
    bool WriteNewLevel(const std::string& path, std::int32_t slots);
    // The same with the save keys given (a scene's, as LevelMemberUpdates made them).
    bool WriteNewLevel(const std::string& path, std::int32_t slots, const std::vector<MemberUpdate>& updates);
    // The keys a save of the current scene writes, in order. False (with a message) when an
    // entity's record would not read back (a brace or line end in a name, tag or body).
    bool LevelMemberUpdates(std::vector<MemberUpdate>& updates) const;

    // Archetypes.
    void LoadArchetypes();
    bool AddArchetype(Entity entity);
    bool SaveArchetype(const std::string& name, Entity entity);
    bool SaveArchetypeList();
    bool CreateArchetypeFile(const std::string& path);
    // Builds an entity, with its children, from an archetype; NO_ENTITY when the name is
    // unknown, its text does not read or it contains itself.
    Entity InstantiateArchetype(const std::string& name, bool addToHierarchy, bool addSave);

    // The level list ("Files"): appends to SceneState::levels / writes them back.
    bool LoadLevelList(const std::string& path);
    // The level file names a level list holds, in order; false with `error` set when the
    // file does not read or has no "Files" text.
    static bool ReadLevelList(const std::string& path, std::vector<std::string>& names, std::string& error);
    bool SaveLevelList();

    // Member writers: set one key of a JSON file and rewrite it. Each returns true on
    // FAILURE (the file is then untouched). A key the file lacks is added at the end.
    bool SetFloatMember(const std::string& path, const std::string& key, float value);
    bool SetIntMember(const std::string& path, const std::string& key, std::int32_t value);
    bool SetStringMember(const std::string& path, const std::string& key, const std::string& value);
    // Applies several keys in one read-modify-write; the file comes out byte for byte as
    // applying them one at a time would leave it. Returns true on success.
    bool ApplyMemberUpdates(const std::string& path, const std::vector<MemberUpdate>& updates);

    std::int32_t maxEntityCount = 0;
    Entity firstEntity = 0;
    std::map<std::string, ArchetypeRecord> archetypes;
    // The "Tileset" text of the last level load, written back by saves until the tile set
    // editor supplies its own text through tileSetText.
    std::string loadedTileSet;
    std::function<std::string()> tileSetText;
    // Rebuilds the tile map from a level's non-empty "Tileset" text, after its entities.
    std::function<void(const std::string&)> tileSetLoaded;

private:
    // False, with `problem`, when the prefab contains itself or nests too deep.
    bool CheckPrefabFamily(const std::string& name, std::string& problem) const;
    bool CollectArchetypeFiles(Entity entity, const std::string& name, std::vector<std::string>& ancestorNames,
                               std::set<Entity>& visited, std::map<std::string, ArchetypeRecord>& files) const;
};

}  // namespace Vantor
