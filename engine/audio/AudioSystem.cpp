#include "AudioSystem.h"

#include <set>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"

namespace Vantor {

namespace {

constexpr float LEVEL_START_VOLUME = 1.f;

}  // namespace

void AudioSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<AudioSystem>(MakeSignature<AudioEmitterComponent>());
    const CameraState& camera = CameraState::Instance();
    listenerForward = camera.front;
    listenerUp = {camera.up.x, -camera.up.y, camera.up.z};
}

// An emitter without a channel (its file did not load, reported then) is skipped. A channel
// whose voice went to another sound after it ended is reported once and then dropped, so
// the emitter does not print the same message every frame.
void AudioSystem::SetEmittersPaused(bool pause) {
    EcsWorld& world = World();
    for (Entity entity : entities) {
        SoundEntry& sound = world.GetComponent<AudioEmitterComponent>(entity).sound;
        if (sound.channel.id == 0) continue;
        const SoundResult result = SoundManager::Instance().Device().SetPaused(sound.channel, pause);
        CheckResult(result);
        if (result == SOUND_ERR_INVALID_HANDLE) sound.channel = {};
    }
}

// The voices the level's emitters got of their own are stopped, not kept paused: the next
// level gives its emitters new ones.
void AudioSystem::PauseEmitters() {
    SetEmittersPaused(true);
    if (ownVoices.empty()) return;  // and the device need not be opened for nothing
    SoundDevice& device = SoundManager::Instance().Device();
    for (Channel voice : ownVoices) device.Stop(voice);
    ownVoices.clear();
}

void AudioSystem::Update() {
    paused = !appState.windowFocused;
    SetEmittersPaused(paused);
    if (!paused) {
        PlaceEmitters();
        PlaceListener();
    }
    SoundManager::Instance().Update();
}

// A spatial sound is heard where its entity is now: scripts move creatures, and their sound
// goes with them.
void AudioSystem::PlaceEmitters() {
    EcsWorld& world = World();
    for (Entity entity : entities) {
        const auto& emitter = world.GetComponent<AudioEmitterComponent>(entity);
        // A channel exists only once the device is open.
        if (!emitter.spatial || emitter.sound.channel.id == 0 || !world.HasComponent<TransformComponent>(entity))
            continue;
        const glm::vec3 position{world.GetComponent<TransformComponent>(entity).position, 0.f};
        SoundManager::Instance().Device().Set3DAttributes(emitter.sound.channel, &position, nullptr);
    }
}

// The listener is placed once a frame, and only when some emitter is spatial.
void AudioSystem::PlaceListener() {
    EcsWorld& world = World();
    bool anySpatial = false;
    for (Entity entity : entities) anySpatial = anySpatial || world.GetComponent<AudioEmitterComponent>(entity).spatial;
    if (!anySpatial || !world.IsAlive(listenerEntity) || !world.HasComponent<TransformComponent>(listenerEntity)) return;
    glm::vec2 velocity{0.f};
    if (!bodyVelocity || !bodyVelocity(listenerEntity, velocity)) return;
    const glm::vec2 position = world.GetComponent<TransformComponent>(listenerEntity).position;
    const glm::vec3 frameVelocity{velocity.x * frameDelta, velocity.y * frameDelta, 0.f};
    CheckResult(SoundManager::Instance().Device().SetListener({position, 0.f}, frameVelocity, listenerForward, listenerUp));
}

void AudioSystem::Shutdown() { PauseEmitters(); }

void AudioSystem::Receive(Event& event) {
    if (event.GetEventType() != EV_KEY_TRIGGERED || !appState.windowFocused) return;
    if (static_cast<KeyEvent&>(event).GetKeyCode() != KEY_M) return;
    paused = !paused;
    SetEmittersPaused(paused);
}

void AudioSystem::StartLevel() {
    EcsWorld& world = World();
    if (listenerComponents.any()) {
        for (Entity entity : world.GetActiveEntities()) {
            if ((world.GetSignature(entity) & listenerComponents) == listenerComponents) {
                listenerEntity = entity;
                break;
            }
        }
    }
    SoundManager& sounds = SoundManager::Instance();
    std::set<std::uint32_t> takenChannels;
    for (Entity entity : entities) {
        auto& emitter = world.GetComponent<AudioEmitterComponent>(entity);
        emitter.TakeSound(sounds.GetSound(emitter.soundPath, LEVEL_START_VOLUME, false));
        if (!emitter.spatial || !world.HasComponent<TransformComponent>(entity)) continue;
        // The cache holds one channel per file; a second spatial loop of the same file (two
        // beetles, say) needs a voice of its own to be heard where it is.
        if (emitter.sound.looping && emitter.sound.channel.id != 0 &&
            !takenChannels.insert(emitter.sound.channel.id).second) {
            emitter.sound.channel = sounds.StartOwnVoice(emitter.sound, emitter.sound.volume);
            if (emitter.sound.channel.id != 0) ownVoices.push_back(emitter.sound.channel);
        }
        const glm::vec3 position{world.GetComponent<TransformComponent>(entity).position, 0.f};
        SoundDevice& device = sounds.Device();
        device.Set3DAttributes(emitter.sound.channel, &position, nullptr);
        device.Set3DMinMaxDistance(emitter.sound.channel, 0.f, emitter.maxDistance);
    }
    // Loops start as they are read; a level loaded while the window is not focused keeps
    // them silent from the start rather than until the next frame.
    if (!appState.windowFocused) SetEmittersPaused(true);
}

}  // namespace Vantor
