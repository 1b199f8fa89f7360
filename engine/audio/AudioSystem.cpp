#include "AudioSystem.h"

#include "engine/core/EcsWorld.h"
#include "engine/audio/AudioEmitterComponent.h"

namespace Vantor {

void AudioSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<AudioSystem>(MakeSignature<AudioEmitterComponent>());
}

void AudioSystem::Update() {}

void AudioSystem::Shutdown() {}

void AudioSystem::Receive(Event&) {}

}  // namespace Vantor
