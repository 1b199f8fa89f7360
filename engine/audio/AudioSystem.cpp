#include "AudioSystem.h"

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/EcsWorld.h"

namespace Vantor {

void AudioSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<AudioSystem>(MakeSignature<AudioEmitterComponent>());
}

void AudioSystem::Update() {}

void AudioSystem::Shutdown() {}

void AudioSystem::Receive(Event&) {}

}  // namespace Vantor
