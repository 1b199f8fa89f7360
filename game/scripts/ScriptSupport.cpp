/*
 * Gives scripts short access to components, systems and events. The component setters look the
 * entity up on each call and do nothing when it or the needed component is missing, so callers
 * need no checks of their own; the getters return a fallback instead. Sounds, camera shakes and
 * parent moves go out as requests or events, while camera follow and hitchhiking reach their
 * systems directly.
 */
#include "ScriptSupport.h"

#include <iostream>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Event.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/CameraSystem.h"
#include "game/PlayerControllerSystem.h"

namespace Vantor::Scripts {

bool GameRunning() { return World().Systems().IsPlaying(); }

float ScaledDelta() { return frameDelta * appState.timeScale; }

Entity Character() { return ControlledCharacter::Instance().entity; }

// IsAlive is asked only for an id other than NO_ENTITY; the component helpers make this test
// before they touch a component.
bool Exists(Entity entity) { return entity != NO_ENTITY && World().IsAlive(entity); }

bool HasController(Entity entity) { return Exists(entity) && World().HasComponent<PlayerControllerComponent>(entity); }


bool HasTag(Entity entity, const char* tag) { return Exists(entity) && World().GetHierarchyInfo(entity).tag == tag; }

void Fade(Entity entity, bool fadeIn) {
    if (!Exists(entity) || !World().HasComponent<FadeComponent>(entity)) return;
    auto& fade = World().GetComponent<FadeComponent>(entity);
    fade.isFading = true;
    fade.fadingIn = fadeIn;
}

void SetSpriteAlpha(Entity entity, float alpha) {
    if (!Exists(entity) || !World().HasComponent<SpriteComponent>(entity)) return;
    World().GetComponent<SpriteComponent>(entity).colour.a = alpha;
}

float SpriteAlpha(Entity entity) {
    // A value of -1 lies outside the alpha range, so it can't be confused with the 0 of a fully
    // transparent sprite.
    if (!Exists(entity) || !World().HasComponent<SpriteComponent>(entity)) return -1.f;
    return World().GetComponent<SpriteComponent>(entity).colour.a;
}

void SetTexture(Entity entity, const std::string& path) {
    if (!Exists(entity) || !World().HasComponent<SpriteComponent>(entity)) return;
    auto& sprite = World().GetComponent<SpriteComponent>(entity);
    // Path and texture change together, so that the stored path keeps naming the texture the
    // sprite shows.
    sprite.texturePath = path;
    sprite.texture = TextureManager::Instance().GetTexture(path);
}

glm::vec2 Position(Entity entity) {
    // The origin doubles as the answer for a missing entity or transform; a caller that must tell
    // the two apart needs its own check.
    if (!Exists(entity) || !World().HasComponent<TransformComponent>(entity)) return {0.f, 0.f};
    return World().GetComponent<TransformComponent>(entity).position;
}

void SetPosition(Entity entity, glm::vec2 position) {
    if (!Exists(entity) || !World().HasComponent<TransformComponent>(entity)) return;
    World().GetComponent<TransformComponent>(entity).position = position;
}

void SetEmitterVolume(Entity entity, float volume) {
    if (!Exists(entity) || !World().HasComponent<AudioEmitterComponent>(entity)) return;
    auto& emitter = World().GetComponent<AudioEmitterComponent>(entity);
    // No channel: the sound did not load (reported then) or its voice was lost (reported
    // once below); the emitter stays silent without a message every frame.
    if (emitter.sound.channel.id == 0) return;
    // Looping sounds follow the music mix, one-shot sounds the effects mix.
    const SoundResult result = SoundManager::Instance().SetChannelVolume(
        emitter.sound.channel, volume, emitter.sound.looping ? SoundMix::Music : SoundMix::Effects);
    CheckResult(result);
    // Clearing the dead handle makes the next call stop at the channel check above.
    if (result == SOUND_ERR_INVALID_HANDLE) emitter.sound.channel = {};
}

void PlayScriptSound(const char* path, float volume) { RequestSound(path, volume); }

void ShakeCamera(float strength) { SendEvent(CameraShakeEvent(strength), {CAMERA_SYSTEM}); }

void SetCameraFollow(bool follow) {
    if (auto camera = World().GetSystem<CameraSystem>()) camera->followEnabled = follow;
}

// NO_ENTITY ends the ride: the rideable creatures pass it to drop their rider.
void StartHitchhike(Entity creature) {
    if (auto player = World().GetSystem<PlayerControllerSystem>()) player->StartHitchhike(creature);
}

void SendParentTransform(Entity parent) { SendEvent(ParentTransformEvent(parent), {PARENT_CHILD_SYSTEM}); }

void MarkChildrenDirty(Entity parent) {
    if (!Exists(parent)) return;
    EcsWorld& world = World();
    // A child that is gone or has no ChildComponent is skipped.
    for (Entity child : world.GetHierarchyInfo(parent).children)
        if (Exists(child) && world.HasComponent<ChildComponent>(child)) world.GetComponent<ChildComponent>(child).isDirty = true;
}

void SetStatic(Entity entity, bool isStatic) {
    if (!Exists(entity) || !World().HasComponent<RigidbodyComponent>(entity)) return;
    auto& body = World().GetComponent<RigidbodyComponent>(entity);
    body.isStatic = isStatic;
    // An inverse mass of 0 stands for infinite mass, so forces can't accelerate a static body.
    // Making it movable again sets 1, whatever the value was before.
    body.invMass = isStatic ? 0.f : 1.f;
}

void Report(const std::string& text) { std::cerr << "Scripts: " << text << '\n'; }

}  // namespace Vantor::Scripts
