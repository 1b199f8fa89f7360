#pragma once
// Keeps the listener on the player, pauses every emitter while the window is inactive, lets
// the sound device refresh its streams once a frame, and sets up a level's emitters.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SoundDevice.h"
#include "engine/core/System.h"
#include "engine/core/Types.h"

namespace Vantor {

class AudioSystem : public ListeningSystem {
public:
    AudioSystem() : ListeningSystem(AUDIO_SYSTEM) {}

    void Init() override;
    // Pause follows focus for every emitter; spatial emitters follow their entities and the
    // listener follows `listenerEntity` while a spatial emitter exists; then the device updates.
    void Update() override;
    // Pauses every emitter.
    void Shutdown() override;
    // M (while the window is focused) flips `paused` for one frame.
    void Receive(Event& event) override;

    // After a level is loaded: picks the listener entity, refreshes each emitter's sound and
    // places the spatial ones.
    void StartLevel();
    // Pauses every emitter's channel and stops the voices of their own (before a level is
    // unloaded, at exit).
    void PauseEmitters();

    glm::vec3 listenerForward{0.f, 0.f, -1.f};
    glm::vec3 listenerUp{0.f, -1.f, 0.f};
    bool paused = false;
    Entity listenerEntity = NO_ENTITY;

    // Set by the app: the components that mark the entity the listener follows (the player
    // controller), and the velocity of an entity's rigid body (false when it has none).
    Signature listenerComponents;
    std::function<bool(Entity, glm::vec2&)> bodyVelocity;

private:
    void SetEmittersPaused(bool pause);
    void PlaceListener();
    void PlaceEmitters();

    std::vector<Channel> ownVoices;
};

}  // namespace Vantor
