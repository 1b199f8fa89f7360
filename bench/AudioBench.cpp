// The audio update of one frame with every voice playing (the music streams refilled as the
// mix uses them) and 200 emitters, half of them spatial, with the listener on a character.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "platform/OpenAlSoundDevice.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int EMITTERS = 200;
const char* const SOUNDS[] = {"jump", "Teleport1", "Teleport2", "Teleport3", "hitchhike4", "LightChange", "DarkChange",
                              "bubblewaterdrop", "die3", "soul_pickup", "woodbreak", "button", "Sorvane_Ending",
                              "Sorvane_Normal_Ending"};

// Does not own the device. It is set when the factory below runs and gives the benchmark the
// concrete type, whose sample rate and loopback rendering it needs.
OpenAlSoundDevice* device = nullptr;

// 200 looping emitters over the game's sounds, then music loops on every voice left.
AudioSystem& BuildScene() {
    // Set before the test world is built, so that a device made from then on is the loopback one,
    // which mixes into memory on request instead of playing aloud.
    SoundManager::deviceFactory = [] {
        auto made = std::make_unique<OpenAlSoundDevice>(SoundDeviceOptions{.loopback = true});
        // The address is taken before the unique_ptr is returned, since ownership leaves this
        // function with it.
        device = made.get();
        return made;
    };
    Testing::SetUpTestWorld();
    EcsWorld& world = World();
    const Entity character = world.CreateEntity();
    world.AddComponent(character, TransformComponent{});
    world.AddComponent(character, RigidbodyComponent{});
    world.AddComponent(character, PlayerControllerComponent{});
    for (int i = 0; i < EMITTERS; ++i) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        // Emitters stand 10 units apart in a row, from x = -1000 for the first to 990 for the
        // last.
        transform.position = {static_cast<float>(i * 10 - 1000), 0.f};
        world.AddComponent(entity, transform);
        AudioEmitterComponent emitter;
        // The 14 names are used in turn, so emitter 14 has "jump" again; with 200 emitters the
        // first four names occur 15 times and the others 14.
        const std::string path = SoundManager::BASE_PATH + SOUNDS[i % std::size(SOUNDS)] + ".ogg";
        // Only the path and the last field differ between emitters. That field is 0 for even i and
        // 1 for odd i, which splits the 200 into two halves of 100.
        emitter.Deserialize(path + ";1000;0.5;1;" + (i % 2 ? "1;" : "0;"));
        world.AddComponent(entity, emitter);
    }
    SoundDevice& output = SoundManager::Instance().Device();
    Sound music;
    output.CreateSound(SoundManager::BASE_PATH + "Sorvane_Ending.ogg", true, music);
    // Plays until the device refuses another voice, so the loop needs no voice count of its own.
    for (Channel channel; output.Play(music, false, channel) == SOUND_OK;) output.SetVolume(channel, 0.01f);
    AudioSystem& audio = *world.GetSystem<AudioSystem>();
    audio.StartLevel();
    return audio;
}

void BM_AudioUpdateFullVoices(benchmark::State& state) {
    AudioSystem& audio = BuildScene();
    // One sixtieth of a second in sample frames. At 48000 Hz that is 800, and the buffer below
    // then holds 1600 floats, two per sample frame.
    const int frameLength = device->SampleRate() / 60;
    std::vector<float> mix(static_cast<std::size_t>(frameLength) * 2);
    // Steady play: every stream has been refilled before the allocations are counted.
    for (int frame = 0; frame < 120; ++frame) {
        // A loopback device moves on only when it is rendered, so each update is paired with one
        // rendered frame; 120 rounds make two seconds of sound.
        audio.Update();
        device->RenderLoopback(mix.data(), frameLength);
    }
    const std::uint64_t allocationsBefore = allocationCount.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        audio.Update();
        state.PauseTiming();
        device->RenderLoopback(mix.data(), frameLength);  // the mixer's share, not the update's
        state.ResumeTiming();
        ++frames;
    }
    // The counter is never reset, so the difference from the earlier reading is used. The lower
    // limit of 1 avoids dividing by zero when no frame was measured.
    state.counters["allocationsPerFrame"] =
        static_cast<double>(allocationCount.load() - allocationsBefore) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["emitters"] = EMITTERS;
    state.counters["voices"] = OpenAlSoundDevice::VOICE_COUNT;
}
BENCHMARK(BM_AudioUpdateFullVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
