#include "Hooks.h"

#include <algorithm>

#include "app/Application.h"
#include "editor/EditorSystem.h"
#include "editor/TileSetWindow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/SoundRequests.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SceneState.h"
#include "game/CameraSystem.h"
#include "game/DebugDrawSystem.h"
#include "game/LogicSystem.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/UISystem.h"

namespace Vantor {

namespace {

void ConnectTransition(EcsWorld& world) {
    TransitionHooks& transition = world.Systems().transitionHooks;
    transition.loadLevel = [](const std::string& name) { SceneManager::Instance().LoadLevel(name); };
    transition.getFadeInOnLoad = [] { return PlayerStatus::Instance().fadeInOnLoad; };
    transition.setFadeInOnLoad = [](bool fadeIn) { PlayerStatus::Instance().fadeInOnLoad = fadeIn; };
    if (auto menus = world.GetSystem<MenuControllerSystem>())
        transition.resetRunState = [menus = menus.get()] { menus->ResumeGame(); };
}

// The level file's start position is the player's: where a level starts and the first
// checkpoint of the level.
void ConnectLevelStart(SceneState& scene) {
    scene.startLoaded = [](glm::vec2 start) {
        PlayerStatus& player = PlayerStatus::Instance();
        player.startPosition = start;
        // Once a level: every death, return and editor Stop loads the level again, and a
        // copy of its start each time would grow the list without end over a long play.
        const std::string& level = SceneManager::Instance().currentLevel;
        const auto& checkpoints = player.checkpoints;
        const bool known = std::any_of(checkpoints.begin(), checkpoints.end(), [&](const CheckpointRecord& checkpoint) {
            return checkpoint.position == start && checkpoint.levelName == level;
        });
        if (!known) player.AddCheckpoint(start.x, start.y);
    };
    scene.startPosition = [] { return PlayerStatus::Instance().startPosition; };
}

// F6 flips vsync, while playing and in the menus; the window that does it belongs to the
// application.
void ConnectPlayer(EcsWorld& world) {
    if (auto player = world.GetSystem<PlayerControllerSystem>()) player->toggleVsync = ToggleVsync;
    if (auto menus = world.GetSystem<MenuControllerSystem>()) menus->toggleVsync = ToggleVsync;
}

// A level load ends any shake mode: the camera follows the character again. The UI system
// starts from the level's camera position, so the interface does not jump on the first step.
void ConnectCamera(EcsWorld& world, SceneState& scene) {
    auto camera = world.GetSystem<CameraSystem>();
    auto ui = world.GetSystem<UISystem>();
    scene.cameraPlaced = [camera = camera.get(), ui = ui.get()] {
        if (camera) camera->followEnabled = true;
        const CameraState& state = CameraState::Instance();
        if (ui) ui->lastCameraPosition = {state.position, static_cast<float>(state.depth)};
    };
}

// Gameplay's sound requests play as one-shots; the level loader places the reverb; the
// listener follows the player's character and its rigid body.
void ConnectAudio(EcsWorld& world) {
    SoundRequests::Instance().sink = PlaySoundOnce;
    SceneState::Instance().placeReverb = [](glm::vec2 centre, float maxDistance) {
        SoundManager::Instance().PlaceReverb({centre, 0.f}, 0.f, maxDistance);
    };
    auto audio = world.GetSystem<AudioSystem>();
    if (!audio) return;
    audio->listenerComponents = MakeSignature<PlayerControllerComponent>();
    audio->bodyVelocity = [](Entity entity, glm::vec2& velocity) {
        EcsWorld& bodies = World();
        if (!bodies.HasComponent<RigidbodyComponent>(entity)) return false;
        velocity = bodies.GetComponent<RigidbodyComponent>(entity).velocity;
        return true;
    };
}

// Particles are cloned from a prefab the level files hold, and pushed through their rigid body.
void ConnectParticles(EcsWorld& world) {
    auto emitters = world.GetSystem<ParticleEmitterSystem>();
    if (!emitters) return;
    emitters->instantiatePrefab = [](const std::string& prefab, bool addSave) {
        return SceneManager::Instance().objectFactory.InstantiateArchetype(prefab, false, addSave);
    };
    emitters->push = [](Entity entity, glm::vec2 force) {
        EcsWorld& bodies = World();
        if (bodies.HasComponent<RigidbodyComponent>(entity)) bodies.GetComponent<RigidbodyComponent>(entity).force += force;
    };
}

// Scripts live as long as their entity: a deleted entity releases its own, clearing the scene
// releases them all before any entity goes.
void ConnectLogic(EcsWorld& world) {
    auto logic = world.GetSystem<LogicSystem>();
    if (!logic) return;
    world.hooks.entityDeleted = [logic = logic.get()](Entity entity) { logic->RemoveScripts(entity); };
    world.hooks.beforeDestroyAll = [logic = logic.get()] { logic->ClearScripts(); };
}

// The level's tile map belongs to the tile-set painter: saves write its text, loads hand it
// the level's text, and clearing the scene or changing the level drops its map first.
void ConnectTileSet(EcsWorld& world) {
    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    factory.tileSetText = [] { return ImGuiTileSet::Instance().Serialize(); };
    factory.tileSetLoaded = [](const std::string& text) { ImGuiTileSet::Instance().Deserialize(text); };
    world.Systems().transitionHooks.dropTileMap = [] { ImGuiTileSet::Instance().DropMap(); };
}

// Each load gives the editor the level's document and the player's state as play starts.
void ConnectEditor() { SceneManager::Instance().levelLoaded = EditorSystem::LevelLoaded; }

void ConnectRenderer(EcsWorld& world) {
    auto graphics = world.GetSystem<GraphicsSystem>();
    if (!graphics) return;
    graphics->characterComponents = MakeSignature<PlayerControllerComponent>();
    if (auto debugDraw = world.GetSystem<DebugDrawSystem>())
        graphics->drawDebug = [debugDraw = debugDraw.get()] { debugDraw->DrawDebug(); };
}

}  // namespace

void ConnectLayers(EcsWorld& world) {
    ConnectTransition(world);
    world.hooks.afterDestroyAll = [] { SceneState::Instance().objectCount = 0; };
    ConnectLevelStart(SceneState::Instance());
    ConnectCamera(world, SceneState::Instance());
    ConnectLogic(world);
    ConnectRenderer(world);
    ConnectPlayer(world);
    ConnectAudio(world);
    ConnectParticles(world);
    ConnectTileSet(world);
    ConnectEditor();
}

}  // namespace Vantor
