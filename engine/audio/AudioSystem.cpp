#include "AudioSystem.h"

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

void AudioSystem::PauseEmitters() { SetEmittersPaused(true); }

void AudioSystem::Update() {
    paused = !appState.windowFocused;
    SetEmittersPaused(paused);
    if (!paused) PlaceListener();
    SoundManager::Instance().Update();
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
    for (Entity entity : entities) {
        auto& emitter = world.GetComponent<AudioEmitterComponent>(entity);
        emitter.TakeSound(sounds.GetSound(emitter.soundPath, LEVEL_START_VOLUME, false));
        if (!emitter.spatial || !world.HasComponent<TransformComponent>(entity)) continue;
        const glm::vec3 position{world.GetComponent<TransformComponent>(entity).position, 0.f};
        SoundDevice& device = sounds.Device();
        device.Set3DAttributes(emitter.sound.channel, &position, nullptr);
        device.Set3DMinMaxDistance(emitter.sound.channel, 0.f, emitter.maxDistance);
    }
}

}  // namespace Vantor
