/*
 * Drives the audio system the way a frame loop would and judges it by what a loopback device mixes
 * and what its channels report. The fixture opens that device first and then builds a test world;
 * helpers add emitters from level text and characters for the listener, and rendering runs one
 * audio update before each mixed step. Tests flip the shared appState.windowFocused flag between
 * steps to pause and resume. The listener count uses a fake device instead, which has to be
 * installed before anything opens the sound manager's device.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/SceneManager.h"
#include "game/scripts/ScriptSupport.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

// This tone lasts 3 s, so it outlasts the short windows measured here even without looping.
const std::string LOOP = AUDIO_DATA + "long-tone.ogg";
// Half a second long, so a one-second run takes it past its end.
const std::string ONCE = AUDIO_DATA + "tone.ogg";
// One 1/60 s step at 44.1 kHz: 44100 / 60 = 735 sample frames. Measuring from here skips the step
// in which an old gain or place still fades into the new one.
constexpr std::size_t SETTLED = 735;

// Both pointers are borrowed: the sound manager holds the device and the world holds the system,
// so nothing is deleted here.
class AudioSystemTest : public testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        audio = World().GetSystem<AudioSystem>().get();
    }

    // An entity whose emitter is read from its text form, as a level load does.
    Entity MakeEmitter(const std::string& text, glm::vec2 position = {0.f, 0.f}) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        world.AddComponent(entity, transform);
        AudioEmitterComponent emitter;
        // The text runs path;reach;volume;looping;spatial; so "500;1;1;1;" after a path means
        // heard up to 500 units away, full volume, looping and spatial. Reading it already asks
        // for the sound, so a looping emitter can sound before the first Update.
        emitter.Deserialize(text);
        world.AddComponent(entity, emitter);
        return entity;
    }
    // The transform, rigidbody and player controller together make an entity the listener can
    // follow. With several of them the first one made is followed, so creation order matters to
    // the tests.
    Entity MakeCharacter(glm::vec2 position) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        world.AddComponent(entity, transform);
        world.AddComponent(entity, RigidbodyComponent{});
        world.AddComponent(entity, PlayerControllerComponent{});
        return entity;
    }
    AudioEmitterComponent& Emitter(Entity entity) { return World().GetComponent<AudioEmitterComponent>(entity); }
    // False is preset and the device's result code is dropped, so a channel the device refuses
    // reads as not playing, just as a paused or ended one does.
    bool Playing(Entity entity) {
        bool playing = false;
        SoundManager::Instance().Device().IsPlaying(Emitter(entity).sound.channel, playing);
        return playing;
    }
    // 0.2 s gives int(0.2 * 60 + 0.5) = 12 steps. The update comes before the mixing in each, so a
    // change made before the call is already picked up in the first step.
    Mixed Frames(float seconds) {
        return Render(*device, seconds, [this] { audio->Update(); });
    }

    // Member initialisers run before SetUp, so the loopback factory is in place before the world
    // setup could ask for a device.
    OpenAlSoundDevice* device = &UseLoopbackDevice();
    AudioSystem* audio = nullptr;
};

}  // namespace

// A looping emitter needs no frame to start, while a one-shot waits for an Update that finds the
// window focused. The unfocused Update in the middle shows that a frame alone is not enough.
TEST_F(AudioSystemTest, LoopingEmitterStartsWhenReadAndOtherOnTheFirstFocusedFrame) {
    MoveReverbAway();
    const Entity loop = MakeEmitter(LOOP + ";1;1;1;0;");
    const Entity once = MakeEmitter(ONCE + ";1;1;0;0;");
    EXPECT_TRUE(Playing(loop));
    EXPECT_FALSE(Playing(once));

    appState.windowFocused = false;
    audio->Update();
    EXPECT_FALSE(Playing(once));
    appState.windowFocused = true;
    audio->Update();
    EXPECT_TRUE(Playing(once));
    EXPECT_TRUE(Playing(loop));
}

TEST_F(AudioSystemTest, LosingFocusSilencesEveryEmitterNextFrameAndRegainingResumes) {
    MoveReverbAway();
    MakeEmitter(LOOP + ";1;1;1;0;");
    // A spatial emitter 100 units from the character, inside its reach of 300, so both kinds are
    // sounding when focus goes.
    MakeEmitter(AUDIO_DATA + "tone.wav;300;1;1;1;", {100.f, 0.f});
    MakeCharacter({0.f, 0.f});
    audio->StartLevel();
    EXPECT_GT(Frames(0.2f).Rms(), SOUNDING);

    appState.windowFocused = false;
    // The pause may fade during the first step; the other 11 have to be silent.
    EXPECT_LT(Frames(0.2f).Rms(0, SETTLED), SILENCE);
    EXPECT_TRUE(audio->paused);
    appState.windowFocused = true;
    EXPECT_GT(Frames(0.2f).Rms(0, SETTLED), SOUNDING);
    EXPECT_FALSE(audio->paused);
}

// The emitter's sound ends, then its voice goes to other sounds: one message, then quiet,
// and the other sounds play on.
TEST_F(AudioSystemTest, EmitterWhoseEndedVoiceWasTakenIsReportedOnce) {
    MoveReverbAway();
    const Entity once = MakeEmitter(ONCE + ";1;1;0;0;");
    const Entity missing = MakeEmitter(AUDIO_DATA + "missing.ogg;1;1;0;0;");
    // One second outlasts the 0.5 s tone, so the emitter is left holding a handle to a voice that
    // has ended.
    Frames(1.f);
    EXPECT_FALSE(Playing(once));
    // As many one-shots as there are voices need the ended one too, which makes the emitter's
    // handle stale.
    for (int i = 0; i < OpenAlSoundDevice::VOICE_COUNT; ++i) PlaySoundOnce(AUDIO_DATA + "tone.wav", 0.1f);
    testing::internal::CaptureStdout();
    // Six updates meet the stale handle, yet one message is expected: once the channel is reset to
    // 0 there is nothing left to ask the device about. The missing file's emitter has channel 0 as
    // well and adds no message.
    const Mixed mixed = Frames(0.1f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FMOD error: 5An invalid object handle was used.\n");
    EXPECT_GT(mixed.Rms(), SOUNDING);
    EXPECT_EQ(Emitter(once).sound.channel.id, 0u);
    EXPECT_EQ(Emitter(missing).sound.channel.id, 0u);
}

TEST_F(AudioSystemTest, MKeyPausesEmittersUntilTheNextFrame) {
    MoveReverbAway();
    const Entity loop = MakeEmitter(LOOP + ";1;1;1;0;");
    audio->Update();
    KeyTriggeredEvent key(KEY_M);
    // Receive pauses at once, without waiting for a frame. The next Update follows the window's
    // focus again, so this pause does not outlast it.
    audio->Receive(key);
    EXPECT_TRUE(audio->paused);
    EXPECT_FALSE(Playing(loop));
    audio->Update();  // the window still has focus
    EXPECT_TRUE(Playing(loop));

    appState.windowFocused = false;  // unfocused, M does nothing
    audio->Update();
    // The unfocused Update has already paused the loop. If the key toggled here, the loop would
    // resume while the window is in the background.
    audio->Receive(key);
    EXPECT_TRUE(audio->paused);
    EXPECT_FALSE(Playing(loop));
}

TEST_F(AudioSystemTest, TwoEmittersOfOnePathShareOneCachedSoundAndKeepTheirOwnSettings) {
    const Entity first = MakeEmitter(LOOP + ";100;0.5;1;0;");
    const Entity second = MakeEmitter(LOOP + ";200;2;0;1;");
    const auto& cache = SoundManager::Instance().Cache();
    ASSERT_EQ(cache.size(), 1u);
    // The first request creates the entry, so it holds volume 0.5 and looping on. The second asks
    // for volume 2 and no looping, gets the same sound and channel, and keeps its own values only
    // in its component.
    const SoundEntry& cached = cache.at(LOOP);
    EXPECT_FLOAT_EQ(cached.volume, 0.5f);
    EXPECT_TRUE(cached.looping);
    EXPECT_EQ(Emitter(first).sound.sound, cached.sound);
    EXPECT_EQ(Emitter(second).sound.channel, cached.channel);
    // The second request changed nothing that plays, and its own values are what it saves.
    EXPECT_EQ(Emitter(second).Serialize(), LOOP + ";200;2;0;1;");

    audio->StartLevel();
    EXPECT_EQ(Emitter(second).Serialize(), LOOP + ";200;2;0;1;");
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(AudioSystemTest, ListenerFollowsTheCharacterForSpatialEmitters) {
    MoveReverbAway();
    MakeEmitter(LOOP + ";500;1;1;1;", {200.f, 0.f});
    const Entity character = MakeCharacter({0.f, 0.f});
    MakeCharacter({1000.f, 0.f});  // a second character is not followed
    // The listener entity is set by the time this returns, with no frame in between, so both
    // characters are created before it.
    audio->StartLevel();
    EXPECT_EQ(audio->listenerEntity, character);

    const Mixed near = Frames(0.2f);
    EXPECT_GT(near.Rms(1, SETTLED), 2.f * near.Rms(0, SETTLED));  // the emitter is to the right

    // Only the transform changes; the updates inside Frames carry it to the listener. At 300 the
    // emitter at 200 lies 100 units to the left.
    World().GetComponent<TransformComponent>(character).position = {300.f, 0.f};
    const Mixed passed = Frames(0.2f);
    EXPECT_GT(passed.Rms(0, SETTLED), 2.f * passed.Rms(1, SETTLED));  // now to the left

    World().GetComponent<TransformComponent>(character).position = {800.f, 0.f};
    EXPECT_LT(Frames(0.2f).Rms(0, SETTLED), SILENCE);  // 600 away, beyond its 500
}

TEST_F(AudioSystemTest, LevelLoadPlacesTheReverbAndPausesTheOldEmittersFirst) {
    const Entity loop = MakeEmitter(LOOP + ";1;1;1;0;");
    // Copied by value, because the level load replaces the old entities and the emitter can't be
    // asked for its channel afterwards.
    const SoundEntry playing = Emitter(loop).sound;
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("Showcase.json"));
    // Preset to true, so the check passes only if the device itself answers false.
    bool stillPlaying = true;
    device->IsPlaying(playing.channel, stillPlaying);
    EXPECT_FALSE(stillPlaying);

    // "Showcase.json": camera bounds -1000..1000 x -600..600, so the centre (0, 0) and 1000.
    SoundDevice& output = SoundManager::Instance().Device();
    const glm::vec3 forward{0.f, 0.f, -1.f};
    const glm::vec3 up{0.f, -1.f, 0.f};
    // Halfway out gives half the send, 1 - 500 / 1000 = 0.5, and 1200 is past the edge. Each
    // reading follows an Update, so that the new listener position has reached the send.
    output.SetListener({500.f, 0.f, 0.f}, {}, forward, up);
    output.Update();
    EXPECT_NEAR(device->ReverbSend(), 0.5f, 1e-5f);
    output.SetListener({0.f, 1200.f, 0.f}, {}, forward, up);
    output.Update();
    EXPECT_FLOAT_EQ(device->ReverbSend(), 0.f);
}

// The listener moves only for spatial emitters; a device that counts the calls shows it.
TEST(AudioSystemListenerTest, WithNoSpatialEmitterTheListenerIsNeverSet) {
    // The creating calls and Play hand out handle 1 through the comma operator, so callers see a
    // non-zero handle and go on as if a sound existed. The other calls just report success, and
    // only SetListener is counted.
    struct CountingDevice : SoundDevice {
        int listenerCalls = 0;
        bool IsAudible() const override { return false; }
        SoundResult CreateSound(const std::string&, bool, Sound& s) override { return s = {1}, SOUND_OK; }
        SoundResult Play(Sound, bool, Channel& c) override { return c = {1}, SOUND_OK; }
        SoundResult Stop(Channel) override { return SOUND_OK; }
        SoundResult SetPaused(Channel, bool) override { return SOUND_OK; }
        SoundResult SetVolume(Channel, float) override { return SOUND_OK; }
        SoundResult Set3DAttributes(Channel, const glm::vec3*, const glm::vec3*) override { return SOUND_OK; }
        SoundResult Set3DMinMaxDistance(Channel, float, float) override { return SOUND_OK; }
        SoundResult IsPlaying(Channel, bool& p) override { return p = false, SOUND_OK; }
        SoundResult CreateFilter(FilterType, float, Filter& f) override { return f = {1}, SOUND_OK; }
        SoundResult AddFilter(Channel, Filter, int) override { return SOUND_OK; }
        SoundResult SetReverbProperties(const ReverbProperties&) override { return SOUND_OK; }
        SoundResult SetReverbZone(const glm::vec3*, float, float) override { return SOUND_OK; }
        SoundResult SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&, const glm::vec3&) override {
            ++listenerCalls;
            return SOUND_OK;
        }
        SoundResult Update() override { return SOUND_OK; }
    };
    // Null until the manager asks the factory for a device, and borrowed after that, since the
    // unique_ptr goes to the manager. Reading the emitter's text requests a sound, so the pointer
    // is set before the counts are compared.
    CountingDevice* counting = nullptr;
    SoundManager::deviceFactory = [&counting] {
        auto made = std::make_unique<CountingDevice>();
        counting = made.get();
        return made;
    };
    SetUpTestWorld();
    EcsWorld& world = World();
    const Entity character = world.CreateEntity();
    world.AddComponent(character, TransformComponent{});
    world.AddComponent(character, RigidbodyComponent{});
    world.AddComponent(character, PlayerControllerComponent{});
    const Entity music = world.CreateEntity();
    AudioEmitterComponent emitter;
    // The fake device ignores the path. The last field, 0, makes the emitter non-spatial.
    emitter.Deserialize("Resources/Sounds/Sorvane_Ending.ogg;1;1;1;0;");
    world.AddComponent(music, emitter);
    AudioSystem& audio = *world.GetSystem<AudioSystem>();
    audio.StartLevel();
    for (int frame = 0; frame < 3; ++frame) audio.Update();
    EXPECT_EQ(counting->listenerCalls, 0);

    // Switched on in the live component, so the next Update has to notice it without a new
    // StartLevel.
    world.GetComponent<AudioEmitterComponent>(music).spatial = true;
    for (int frame = 0; frame < 3; ++frame) audio.Update();
    EXPECT_EQ(counting->listenerCalls, 3);  // once a frame, not once per emitter
}

// A sound that cannot be loaded is reported once, naming the file, however often the level's
// scripts touch its emitter afterwards; the rest of the level plays on.
TEST_F(AudioSystemTest, UnloadableSoundIsReportedOnceNamingTheFile) {
    MoveReverbAway();
    const std::string path = AUDIO_DATA + "corrupt.ogg";
    // Capture starts before the emitters are made, because loading, and with it the report,
    // happens while their text is read.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Entity broken = MakeEmitter(path + ";1;1;1;0;");
    const Entity playing = MakeEmitter(LOOP + ";1;1;1;0;");
    // Sixty steps touch the broken emitter 60 times, so a report made on use would repeat and fail
    // the exact comparison below.
    const Mixed mixed = Render(*device, 1.f, [&] {
        Scripts::SetEmitterVolume(broken, 0.5f);  // as the fading scripts do every frame
        Scripts::SetEmitterVolume(playing, 1.f);
        audio->Update();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "FMOD error: 2Error loading file.\n");
    EXPECT_EQ(errors, "Sound: \"" + path + "\" could not be loaded (Error loading file.); it stays silent\n");
    EXPECT_GT(mixed.Rms(0, SETTLED), SOUNDING);
    EXPECT_EQ(Emitter(broken).sound.channel.id, 0u);
}

// A game started behind another window loads its first level unfocused: its loops must not
// sound even for the moment before the next frame's focus check.
TEST_F(AudioSystemTest, ALevelStartedWhileUnfocusedKeepsItsLoopsSilent) {
    MoveReverbAway();
    appState.windowFocused = false;
    const Entity loop = MakeEmitter(LOOP + ";1;1;1;0;");
    audio->StartLevel();
    EXPECT_FALSE(Playing(loop));
    // The empty step runs no audio update, so this silence has to come from what happened up to
    // StartLevel and not from a later focus check.
    EXPECT_LT(Render(*device, 0.1f, [] {}).Rms(0, SETTLED), SILENCE);
    appState.windowFocused = true;
    EXPECT_GT(Frames(0.2f).Rms(0, SETTLED), SOUNDING);
}

// Scripts move creatures; a spatial loop is heard where its entity is now, and two emitters
// of one file are each heard where they are.
TEST_F(AudioSystemTest, SpatialEmittersAreHeardWhereTheirEntitiesAre) {
    MoveReverbAway();
    const Entity near = MakeEmitter(LOOP + ";500;1;1;1;", {200.f, 0.f});
    // If the two emitters shared one channel, this later position would overwrite the first and
    // carry the sound out of reach, and the checks on the near one would find silence.
    MakeEmitter(LOOP + ";500;1;1;1;", {5000.f, 0.f});  // far beyond its reach, placed last
    MakeCharacter({0.f, 0.f});
    audio->StartLevel();
    const Mixed right = Frames(0.2f);
    EXPECT_GT(right.Rms(1, SETTLED), SOUNDING);
    EXPECT_GT(right.Rms(1, SETTLED), 2.f * right.Rms(0, SETTLED));

    World().GetComponent<TransformComponent>(near).position = {-200.f, 0.f};
    const Mixed left = Frames(0.2f);
    EXPECT_GT(left.Rms(0, SETTLED), 2.f * left.Rms(1, SETTLED));
}
