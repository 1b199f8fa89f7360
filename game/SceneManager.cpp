#include "SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationSystem.h"
#include "engine/graphics/SceneTextures.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/CameraComponent.h"
#include "game/LevelRoles.h"
#include "game/LogicSystem.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SoulSystem.h"

namespace Vantor {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::StartUp(const std::string& firstLevel) {
    StartLevel();
    objectFactory.LoadArchetypes();
    objectFactory.LoadLevelList(LEVEL_LIST_PATH);
    // A first level that does not load leaves an empty scene under the name asked for.
    if (!LoadLevel(firstLevel)) StartEmptyLevel(firstLevel);
    levelCount = static_cast<std::int32_t>(levels.size());
}

bool SceneManager::LoadLevel(const std::string& name) {
    if (!IsSafeFileName(name, "level name")) {
        loadProblem = "the level name \"" + name + "\" is refused";
        return false;
    }
    CheckedLevel level;
    if (!objectFactory.ReadLevel(LEVELS_FOLDER + name, level, loadProblem)) {
        std::cerr << "Level " << loadProblem << "; the level is not loaded and the scene is unchanged\n";
        return false;
    }
    loadProblem.clear();
    PlayerStatus& player = PlayerStatus::Instance();
    if (ControlledCharacter::Instance().entity != NO_ENTITY) SendEvent(ResetGameEvent(), {PLAYER_CONTROLLER_SYSTEM});
    // The level left for the hub is not remembered as the previous level.
    if (currentLevel != LevelRoles::Game().hub) player.previousLevel = currentLevel;
    currentLevel = name;
    ++loadCount;
    ResetScene();

    const bool loaded = objectFactory.BuildLevel(level);
    if (loaded && std::find(levels.begin(), levels.end(), name) == levels.end()) levels.push_back(name);
    StartLevel();
    if (auto audio = World().GetSystem<AudioSystem>()) audio->StartLevel();
    // Images only the left level drew would otherwise stay for the rest of the run, and so
    // would the pages its freed storage leaves scattered in the heap.
    ReleaseTexturesTheSceneDoesNotUse();
    ReturnFreedMemory();
    if (loaded && levelLoaded) levelLoaded();
    return loaded;
}

// An empty scene with fresh ids, the camera at the origin and the menus made anew, before the
// level's own entities so that the menus take the lowest ids.
void SceneManager::ResetScene() {
    ClearScene();
    World().ResetEntityIds();
    CameraState& camera = CameraState::Instance();
    camera.position = {0.f, 0.f};
    camera.depth = 0;
    if (auto menus = World().GetSystem<MenuControllerSystem>()) menus->InitMenus();
}

void SceneManager::StartEmptyLevel(const std::string& name) {
    if (ControlledCharacter::Instance().entity != NO_ENTITY) SendEvent(ResetGameEvent(), {PLAYER_CONTROLLER_SYSTEM});
    currentLevel = name;
    ++loadCount;
    ResetScene();
    // The new file is written afresh rather than into the slots of the last level.
    objectFactory.maxEntityCount = 0;
    objectFactory.loadedTileSet.clear();
    StartLevel();
}

bool SceneManager::LevelNumber(const std::string& levelName, std::int32_t& number) {
    constexpr std::size_t prefixLength = 6;  // "Level "
    if (levelName.size() < prefixLength) return false;
    const std::size_t digits = levelName.size() <= prefixLength + 1 ? levelName.size() - prefixLength : 2;
    try {
        number = std::stoi(levelName.substr(prefixLength, digits));
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

void SceneManager::StartLevel() {
    PlayerStatus& player = PlayerStatus::Instance();
    // A name without a level number keeps the previous number.
    std::int32_t number = 0;
    const bool numbered = LevelNumber(currentLevel, number);
    if (numbered) player.currentLevelIndex = number;
    if (auto audio = World().GetSystem<AudioSystem>()) audio->StartLevel();
    if (auto animation = World().GetSystem<AnimationSystem>()) animation->StartLevel();
    // Such a level has no soul list of its own: under the previous number its souls would be
    // taken for that level's and the ones collected there removed from it.
    if (auto souls = World().GetSystem<SoulSystem>(); souls && numbered) souls->RegisterLevelSouls();
    if (player.fadeInOnLoad) {
        player.CreateFadeOverlay(false);
        player.fadeInOnLoad = false;
    }
}

void SceneManager::ClearScene() {
    EcsWorld& world = World();
    // Emitters are paused, not stopped: a looping sound's channel lives in the sound cache.
    // The scripts go before any entity, while everything they might look at still exists.
    if (auto audio = world.GetSystem<AudioSystem>()) audio->PauseEmitters();
    if (auto logic = world.GetSystem<LogicSystem>()) logic->ClearScripts();
    if (world.Systems().transitionHooks.dropTileMap) world.Systems().transitionHooks.dropTileMap();
    if (auto menus = world.GetSystem<MenuControllerSystem>()) menus->ClearMenus();
    world.DestroyAllEntities();
    // Deletions queued for the old scene would hit the new entities that reuse their ids.
    world.pendingDeletions.clear();
}

bool SceneManager::SaveLevel(const std::string& name) {
    if (!IsSafeFileName(name, "level name")) return false;
    std::vector<MemberUpdate> keys;
    return objectFactory.LevelMemberUpdates(keys) && SaveLevelKeys(name, keys);
}

bool SceneManager::SaveLevelKeys(const std::string& name, const std::vector<MemberUpdate>& keys) {
    if (!IsSafeFileName(name, "level name")) return false;
    const std::string path = LEVELS_FOLDER + name;
    std::int32_t saved = 0;
    for (const MemberUpdate& key : keys)
        if (key.key == "EntityCount" && std::holds_alternative<std::int32_t>(key.value))
            saved = std::get<std::int32_t>(key.value);
    // The slot count known from the last load says nothing about another file: a level saved
    // under a new name gets its file made first.
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (objectFactory.maxEntityCount <= 0 || objectFactory.maxEntityCount < saved || !exists)
        return objectFactory.WriteNewLevel(path, saved, keys);
    return objectFactory.ApplyMemberUpdates(path, keys);
}

void SceneManager::ReloadLevel() {
    LoadLevel(currentLevel);
    SystemManager& systems = World().Systems();
    systems.Mode().Stop();
    appState.timeScale = 1.f;
}

namespace {
void NameNewObject(Entity entity, const std::string& name) {
    HierarchyInfo& info = World().GetHierarchyInfo(entity);
    info = HierarchyInfo{};
    info.name = name;
    info.selected = true;
    info.entity = entity;
}
}  // namespace

Entity SceneManager::CreateGameObject() {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    transform.scale = {100.f, 100.f};
    world.AddComponent(entity, transform);
    world.AddComponent(entity, SaveComponent{});
    world.AddComponent(entity, SpriteComponent{});
    world.GetComponent<SpriteComponent>(entity).Deserialize(DEFAULT_SPRITE_TEXT);
    NameNewObject(entity, "Game Object " + std::to_string(objectCount++));
    return entity;
}

Entity SceneManager::CreateCamera() {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    world.AddComponent(entity, CameraComponent{});
    world.AddComponent(entity, SaveComponent{});
    NameNewObject(entity, "Camera " + std::to_string(cameraCount++));
    return entity;
}

Entity SceneManager::CloneEntity(Entity source, bool copyHierarchy) {
    EcsWorld& world = World();
    if (!world.IsAlive(source)) return NO_ENTITY;
    const Entity clone = world.CreateEntity();
    world.CopyComponents(source, clone);
    if (copyHierarchy) {
        const HierarchyInfo original = world.GetHierarchyInfo(source);
        HierarchyInfo& info = world.GetHierarchyInfo(clone);
        info = HierarchyInfo{};
        info.name = original.name;
        info.tag = original.tag;
        info.archetypeName = original.archetypeName;
        info.entity = clone;
    }
    return clone;
}

}  // namespace Vantor
