#pragma once
// Knows the current level and how a level becomes a set of entities: clears the scene,
// loads a level through the object factory, runs the post-load steps, saves the scene back
// and makes the editor's default objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/serialization/ObjectFactory.h"
#include "engine/serialization/SceneState.h"

namespace Vantor {

// The sprite text new objects and newly added sprite components receive: an opaque white
// default sprite.
inline const std::string DEFAULT_SPRITE_TEXT = "Resources/Assets/DefaultSprite.png;1;1;1;1;1";

class SceneManager {
public:
    static SceneManager& Instance();

    // The start-up load: the post-load steps for the initial level name, the archetypes,
    // the level list, then `firstLevel` itself.
    void StartUp(const std::string& firstLevel);

    // Makes the named level current and loads it. The whole file is read and checked first:
    // when the name is refused or the file is missing or does not load, it returns false with
    // the reason in loadProblem (and on stderr), and nothing changes: the scene, the current
    // level and loadCount stay as they were.
    bool LoadLevel(const std::string& name);
    // Makes `name` the current level as an empty scene (no file is read or written): the
    // menus and the crosshair are made as a load makes them, and it counts as a load.
    void StartEmptyLevel(const std::string& name);
    // The steps every system needs after a load.
    void StartLevel();
    void ClearScene();
    // Writes the current scene to "Resources/Levels/" + name.
    bool SaveLevel(const std::string& name);
    // Writes `keys` (a scene's save keys, from ObjectFactory::LevelMemberUpdates) to
    // "Resources/Levels/" + name, as SaveLevel writes the current scene's.
    bool SaveLevelKeys(const std::string& name, const std::vector<MemberUpdate>& keys);
    // Loads the current level again and leaves play mode.
    void ReloadLevel();

    // The editor's default objects.
    Entity CreateGameObject();
    Entity CreateCamera();
    bool AddArchetype(Entity entity) { return objectFactory.AddArchetype(entity); }
    // A new entity with copies of every component of `source` (and, when asked, its name,
    // tag and archetype name; never its parent or children).
    Entity CloneEntity(Entity source, bool copyHierarchy);

    // The level number in a level name ("Level 12.json" gives 12): the leading digits of the
    // two characters after "Level ". False when there are none.
    static bool LevelNumber(const std::string& levelName, std::int32_t& number);

    ObjectFactory objectFactory;
    // The level list and the object count live with the level files that fill them.
    std::vector<std::string>& levels = SceneState::Instance().levels;
    std::string currentLevel = "Level 1.json";
    std::int32_t& objectCount = SceneState::Instance().objectCount;
    std::int32_t levelCount = 0;
    std::int32_t cameraCount = 0;
    // Counts level loads, so a tool holding a level file can tell when it was read again.
    std::uint64_t loadCount = 0;
    // Called after each level load that read its file, before any system runs on the new
    // scene: the editor keeps the level's document from here.
    std::function<void()> levelLoaded;
    // Why the last refused load was refused.
    std::string loadProblem;

private:
    void ResetScene();
    SceneManager() = default;
};

}  // namespace Vantor
