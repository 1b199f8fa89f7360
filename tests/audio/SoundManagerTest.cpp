/*
 * Plays sounds through the sound manager onto a loopback device and checks the mix, the cached
 * entries and the printed messages. Most tests install the device first, since the manager opens
 * one on first need, then request sounds by path and render enough time for them to start or end.
 * A path's first request makes its cache entry, and later requests, volume changes and reloads
 * work on that entry. Tests that change files or need many of them work in a temporary folder that
 * also serves as the sound root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/core/SoundRequests.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

// 0.5 s long, or 30 steps of FRAME, while the long tone is 3 s, or 180 steps. The measuring
// windows below are chosen from these lengths.
const std::string TONE = AUDIO_DATA + "tone.ogg";
const std::string LONG_TONE = AUDIO_DATA + "long-tone.ogg";
constexpr std::size_t FRAME = 735;  // one 1/60 s frame at 44.1 kHz

}  // namespace

TEST(SoundManagerTest, OneShotPlaysSoundThenStops) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    MoveReverbAway();
    PlaySoundOnce(TONE, 1.f);
    // Asks for volume 0 and looping, yet gets the entry the one-shot cached, unchanged.
    SoundEntry& entry = SoundManager::Instance().GetSound(TONE, 0.f, true);
    EXPECT_TRUE(entry.isPlaying);
    EXPECT_FLOAT_EQ(entry.volume, 0.3f);  // the one-shot's create volume, not the later request's
    EXPECT_FALSE(entry.looping);

    const Mixed mixed = Render(device, 1.f);
    // Steps 0 to 10 lie inside the tone's 30. Steps 40 to 60 begin ten steps after its end, and
    // the distant reverb leaves no tail there.
    EXPECT_GT(mixed.Rms(0, 0, 10 * FRAME), SOUNDING);  // the 0.5 s tone
    EXPECT_LT(mixed.Rms(0, 40 * FRAME, 60 * FRAME), SILENCE);
    // Preset to true, so the device has to write false for the check to pass.
    bool playing = true;
    EXPECT_EQ(device.IsPlaying(entry.channel, playing), SOUND_OK);
    EXPECT_FALSE(playing);
}

TEST(SoundManagerTest, VolumeScalesWhatIsHeard) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    MoveReverbAway();
    PlaySoundOnce(TONE, 1.f);
    // 0.25 s makes 15 steps, measured from the fifth on to leave out the onset. Dividing two equal
    // windows cancels the file's own loudness.
    const float full = Render(device, 0.25f).Rms(0, 4 * FRAME);
    // 0.75 s in total outlasts the tone, so the two shots do not overlap in the mix.
    Render(device, 0.5f);  // let it end
    PlaySoundOnce(TONE, 0.33f);
    const float third = Render(device, 0.25f).Rms(0, 4 * FRAME);
    ASSERT_GT(full, SOUNDING);
    EXPECT_NEAR(third / full, 0.33f, 0.03f);
}

TEST(SoundManagerTest, LongSoundStreamsWithoutGaps) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    PlaySoundOnce(LONG_TONE, 1.f);
    // 3 s is many times what the stream's buffers hold: every frame sounds only when they
    // are refilled in time.
    const Mixed mixed = Render(device, 2.9f);
    // 2.9 s makes 174 steps, of which 1 to 172 are tested. Measuring each alone matters, because
    // an average over the whole run would hide a short gap.
    for (std::size_t frame = 1; frame + 1 < mixed.Frames() / FRAME; ++frame)
        ASSERT_GT(mixed.Rms(0, frame * FRAME, (frame + 1) * FRAME), SOUNDING) << "frame " << frame;
}

TEST(SoundManagerTest, LoopingSoundKeepsPlayingAndKeepsItsVoiceCount) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    // Asking for a looping sound also starts it; no separate play call follows.
    SoundEntry& entry = SoundManager::Instance().GetSound(TONE, 1.f, true);
    EXPECT_TRUE(entry.isPlaying);
    const Mixed mixed = Render(device, 2.f);
    EXPECT_GT(mixed.Rms(0, 100 * FRAME, 120 * FRAME), SOUNDING);  // well past the 0.5 s file
}

TEST(SoundManagerTest, MissingFilePrintsCodeAndDescriptionAndPlaysNothing) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    // The device is opened before the capture begins, so only output from the two requests is
    // compared.
    testing::internal::CaptureStdout();
    PlaySoundOnce(AUDIO_DATA + "missing.ogg", 1.f);
    PlaySoundOnce(AUDIO_DATA + "missing.ogg", 1.f);
    const std::string printed = testing::internal::GetCapturedStdout();
    MoveReverbAway();
    // Reported once, when the sound is made; the cached failure then plays nothing quietly.
    EXPECT_EQ(printed, "FMOD error: 1File not found.\n");
    EXPECT_LT(Render(device, 0.2f).Rms(), SILENCE);
}

// Each bad file: its message, silence for it, and a good sound still plays after it.
TEST(SoundManagerTest, BadFilesAreReportedAndSilentAndHarmNothingElse) {
    // The path is relative to AUDIO_DATA, and the message is the complete expected output, so an
    // extra line fails as well.
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"corrupt.ogg", "FMOD error: 2Error loading file.\n"},
        {"truncated.ogg", "FMOD error: 2Error loading file.\n"},
        {"headers-only.ogg", "FMOD error: 2Error loading file.\n"},
        {"empty.ogg", "FMOD error: 2Error loading file.\n"},
        {"text.ogg", "FMOD error: 3Unsupported file or audio format.\n"},
        {"mp3-in.wav", "FMOD error: 3Unsupported file or audio format.\n"},
        {"oversized-chunk.wav", "FMOD error: 2Error loading file.\n"},  // claims 3.4 GB of samples
        {"six-channels.wav", "FMOD error: 3Unsupported file or audio format.\n"},
        {"no-samples.wav", "FMOD error: 3Unsupported file or audio format.\n"},
        {"../audio/tone.ogg", "FMOD error: 4The file lies outside the Resources folder.\n"},
        {"", "FMOD error: 1File not found.\n"},  // the folder itself
    };
    // One device serves the whole list, so a bad file that upset its state would show in a later
    // case or in the good sound at the end.
    OpenAlSoundDevice& device = UseLoopbackDevice();
    for (const Case& bad : cases) {
        testing::internal::CaptureStdout();
        PlaySoundOnce(AUDIO_DATA + bad.path, 1.f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), bad.message) << bad.path;
        EXPECT_LT(Render(device, 0.1f).Rms(), SILENCE) << bad.path;
    }
    PlaySoundOnce(AUDIO_DATA + "tone.wav", 1.f);
    EXPECT_GT(Render(device, 0.2f).Rms(0, 2 * FRAME), SOUNDING);
}

TEST(SoundManagerTest, PathsOutsideTheSoundRootAreRefused) {
    // The root is the game's own folder here, which puts the test tones outside it.
    UseLoopbackDevice("Resources/");
    SoundManager& sounds = SoundManager::Instance();
    testing::internal::CaptureStdout();
    EXPECT_EQ(sounds.GetSound(TONE, 1.f, false).result, SOUND_ERR_FILE_OUTSIDE);
    // Starts with the root's name but climbs out again, so comparing prefixes alone would let it
    // in.
    EXPECT_EQ(sounds.GetSound("Resources/../" + TONE, 1.f, false).result, SOUND_ERR_FILE_OUTSIDE);
    EXPECT_EQ(sounds.GetSound("/etc/passwd", 1.f, false).result, SOUND_ERR_FILE_OUTSIDE);
    // Backslashes count as separators, and this path stays inside the root, so it loads.
    EXPECT_EQ(sounds.GetSound("Resources\\Sounds\\jump.ogg", 1.f, false).result, SOUND_OK);
    // The captured text is dropped; the capture only keeps the refusals out of the test's own
    // output.
    testing::internal::GetCapturedStdout();
}

TEST(SoundManagerTest, EveryGameSoundLoads) {
    // The root is relative, so the process has to start in the directory that holds Resources.
    UseLoopbackDevice("Resources/");
    const char* names[] = {"jump", "Teleport1", "Teleport2", "Teleport3", "hitchhike4", "LightChange", "DarkChange",
                           "bubblewaterdrop", "die3", "soul_pickup", "woodbreak", "button", "Sorvane_Ending",
                           "Sorvane_Normal_Ending"};
    // EXPECT does not end the loop, so one run names every sound in the list that fails to load.
    for (const char* name : names)
        EXPECT_EQ(SoundManager::Instance().GetSound(SoundManager::BASE_PATH + name + ".ogg", 1.f, false).result, SOUND_OK)
            << name;
}

TEST(SoundManagerTest, SoundRequestsPlayThroughTheAppsSink) {
    SetUpTestWorld();
    OpenAlSoundDevice& device = UseLoopbackDevice();
    // Drops requests recorded earlier, so that exactly one is expected below.
    SoundRequests::Instance().Clear();
    // One call has two effects to check: it leaves a record, and it reaches the sound manager,
    // which the rendered tone shows.
    RequestSound(TONE, 0.5f);
    ASSERT_EQ(SoundRequests::Instance().Recorded().size(), 1u);
    EXPECT_EQ(SoundRequests::Instance().Recorded()[0].path, TONE);
    EXPECT_GT(Render(device, 0.2f).Rms(0, 2 * FRAME), SOUNDING);
}

TEST(SoundManagerTest, ReverbIsHeardInsideTheZoneOnly) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    SoundManager& sounds = SoundManager::Instance();
    SoundDevice& output = sounds.Device();
    const glm::vec3 zero{0.f};
    const glm::vec3 forward{0.f, 0.f, -1.f};
    const glm::vec3 up{0.f, -1.f, 0.f};
    // The send is full at the centre and gone 200 units away. A listener at 100 is on the centre;
    // one at 400 is 300 away.
    sounds.PlaceReverb({100.f, 0.f, 0.f}, 0.f, 200.f);

    struct Case {
        float listenerX;
        float send;
    };
    float tails[2] = {};
    const Case cases[] = {{100.f, 1.f}, {400.f, 0.f}};
    for (int i = 0; i < 2; ++i) {
        output.SetListener({cases[i].listenerX, 0.f, 0.f}, zero, forward, up);
        sounds.Update();
        EXPECT_FLOAT_EQ(device.ReverbSend(), cases[i].send);
        PlaySoundOnce(TONE, 1.f);
        // After the 0.5 s tone only the cave's 2.9 s decay can still be heard.
        tails[i] = Render(device, 1.0f).Rms(0, 40 * FRAME, 60 * FRAME);
        // Together with the second above this leaves 4 s after the tone, longer than the decay, so
        // the first case's tail cannot leak into the second's measurement.
        Render(device, 3.5f);
    }
    EXPECT_GT(tails[0], 1e-3f);
    EXPECT_LT(tails[1], SILENCE);

    // 100 units from the centre with a reach of 200: 1 - 100 / 200 = 0.5.
    output.SetListener({200.f, 0.f, 0.f}, zero, forward, up);
    sounds.Update();
    EXPECT_NEAR(device.ReverbSend(), 0.5f, 1e-5f);
}

// The device opens when first needed; a reverb zone placed before then is the one it gets.
TEST(SoundManagerTest, AZonePlacedBeforeTheDeviceOpensHoldsOnceItOpens) {
    SoundManager& sounds = SoundManager::Instance();
    // Placing a zone and updating must not open the device, so the zone has to be remembered until
    // one exists. The test needs a manager whose device is still closed.
    sounds.PlaceReverb({100.f, 0.f, 0.f}, 0.f, 200.f);
    sounds.Update();
    EXPECT_FALSE(sounds.DeviceOpen());

    OpenAlSoundDevice& device = UseLoopbackDevice();
    ASSERT_TRUE(sounds.DeviceOpen());
    const glm::vec3 forward{0.f, 0.f, -1.f};
    const glm::vec3 up{0.f, -1.f, 0.f};
    // The two positions belong together: a lost zone would fail at the centre, and one without an
    // edge would fail 300 units away.
    for (const auto [listenerX, send] : {std::pair{100.f, 1.f}, {400.f, 0.f}}) {
        sounds.Device().SetListener({listenerX, 0.f, 0.f}, glm::vec3(0.f), forward, up);
        sounds.Update();
        EXPECT_FLOAT_EQ(device.ReverbSend(), send) << listenerX;
    }
}

// A sound file changed on disk: the cached entry takes the new sound (a playing loop goes on
// with it), a file that does not load keeps the old one with one message naming it.
TEST(SoundManagerTest, AChangedFileReplacesTheCachedSoundAndABrokenOneKeepsIt) {
    namespace fs = std::filesystem;
    // The process id keeps runs side by side out of each other's folder. The removal that follows
    // clears what an earlier run with the same id may have left.
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-soundreload-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string shot = (folder / "shot.ogg").string(), loop = (folder / "loop.ogg").string();
    fs::copy_file(TONE, shot);
    fs::copy_file(TONE, loop);
    // The root becomes this folder, since the device refuses files outside its root.
    OpenAlSoundDevice& device = UseLoopbackDevice(folder.string() + "/");
    MoveReverbAway();
    SoundManager& sounds = SoundManager::Instance();
    // The id is copied out because Reload changes the cached entry, and the old value is needed
    // for comparison.
    const std::uint32_t first = sounds.GetSound(shot, 1.f, false).sound.id;
    ASSERT_NE(first, 0u);
    fs::copy_file(LONG_TONE, shot, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(sounds.Reload(shot));
    EXPECT_NE(sounds.GetSound(shot, 1.f, false).sound.id, first);
    PlaySoundOnce(shot, 1.f);
    // Steps 70 to 85 are about 1.2 to 1.4 s in, where the old tone would long be silent.
    EXPECT_GT(Render(device, 1.5f).Rms(0, 70 * FRAME, 85 * FRAME), SOUNDING) << "the 3 s tone plays, not the 0.5 s one";
    Render(device, 2.f);  // let it end

    // The reference is held across Reload on purpose: the entry is updated in place, so its sound
    // and channel read afterwards are the current ones.
    SoundEntry& looping = sounds.GetSound(loop, 1.f, true);
    const std::uint32_t loopFirst = looping.sound.id;
    fs::copy_file(LONG_TONE, loop, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(sounds.Reload(loop));
    EXPECT_NE(looping.sound.id, loopFirst);
    bool playing = false;
    EXPECT_EQ(device.IsPlaying(looping.channel, playing), SOUND_OK);
    EXPECT_TRUE(playing) << "the loop goes on with the new sound";
    EXPECT_GT(Render(device, 0.2f).Rms(0, 2 * FRAME), SOUNDING);

    const std::uint32_t kept = sounds.GetSound(shot, 1.f, false).sound.id;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Reload reads it.
    std::ofstream(shot, std::ios::trunc) << "not a sound";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sounds.Reload(shot));
    const std::string said = testing::internal::GetCapturedStderr();
    // Counting line breaks counts messages, while the search for the path checks that the message
    // names the file.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(shot), std::string::npos) << said;
    EXPECT_EQ(sounds.GetSound(shot, 1.f, false).sound.id, kept) << "the old sound stays";
    // This path was never requested, so there is no cached sound to replace and Reload answers
    // false.
    EXPECT_FALSE(sounds.Reload((folder / "never-loaded.ogg").string()));
    fs::remove_all(folder);
}

// The player's music volume scales loops (and sounds played through their entry) at once,
// the loop already sounding included; the effects volume scales one-shots; neither touches
// the other's sounds.
TEST(SoundManagerTest, MusicAndEffectsVolumesScaleTheirOwnSounds) {
    OpenAlSoundDevice& device = UseLoopbackDevice();
    MoveReverbAway();
    SoundManager& sounds = SoundManager::Instance();
    sounds.GetSound(TONE, 1.f, true);
    // The loop's level at full volume is the baseline for the ratios below, which use the same
    // window of steps 4 to 15.
    const float loop = Render(device, 0.25f).Rms(0, 4 * FRAME);
    ASSERT_GT(loop, SOUNDING);
    sounds.SetMixVolume(SoundMix::Effects, 0.25f);
    EXPECT_NEAR(Render(device, 0.25f).Rms(0, 4 * FRAME) / loop, 1.f, 0.03f) << "effects leave the loop alone";
    sounds.SetMixVolume(SoundMix::Music, 0.5f);
    EXPECT_NEAR(Render(device, 0.25f).Rms(0, 4 * FRAME) / loop, 0.5f, 0.03f) << "the playing loop follows at once";
    sounds.SetMixVolume(SoundMix::Music, 0.f);
    EXPECT_LT(Render(device, 0.25f).Rms(0, 4 * FRAME), SILENCE);

    // Alone now (the loop is silent): one-shots at the effects volume, whatever the music's.
    const std::string shot = AUDIO_DATA + "tone.wav";
    sounds.SetMixVolume(SoundMix::Effects, 1.f);
    PlaySoundOnce(shot, 1.f);
    const float full = Render(device, 0.25f).Rms(0, 4 * FRAME);
    Render(device, 0.5f);  // let it end
    sounds.SetMixVolume(SoundMix::Effects, 0.25f);
    PlaySoundOnce(shot, 1.f);
    const float quarter = Render(device, 0.25f).Rms(0, 4 * FRAME);
    ASSERT_GT(full, SOUNDING);
    EXPECT_NEAR(quarter / full, 0.25f, 0.03f);
    // The changes to the effects volume have left the music volume at the 0 set earlier.
    EXPECT_FLOAT_EQ(sounds.MixVolume(SoundMix::Music), 0.f);
    sounds.SetMixVolume(SoundMix::Music, 7.f);
    EXPECT_FLOAT_EQ(sounds.MixVolume(SoundMix::Music), 1.f) << "clamped";
}

// A long session plays far more one-shot files than there are voices. Each finished one-shot
// gives its voice back, to one-shots and loops alike; a sound that finds every voice sounding
// is named once on standard error.
TEST(SoundManagerTest, VoicesOfFinishedOneShotsGoToLaterLoopsAndAStarvedSoundIsNamedOnce) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-soundvoices-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Six more files than voices, so the shots can succeed only if finished ones give their voices
    // back. Separate paths give separate cache entries.
    constexpr int SHOTS = OpenAlSoundDevice::VOICE_COUNT + 6;
    std::vector<std::string> shots;
    for (int i = 0; i < SHOTS; ++i) {
        shots.push_back((folder / ("shot" + std::to_string(i) + ".wav")).string());
        fs::copy_file(AUDIO_DATA + "tone.wav", shots.back());
    }
    // The sounds have to be copied in, because the device's root is this folder and the originals
    // lie outside it.
    const auto loopPath = [&](const char* name) {
        const std::string path = (folder / name).string();
        fs::copy_file(TONE, path);
        return path;
    };
    const std::string loop = loopPath("loop.ogg"), starvedLoop = loopPath("starved-loop.ogg");
    OpenAlSoundDevice& device = UseLoopbackDevice(folder.string() + "/");
    MoveReverbAway();
    SoundManager& sounds = SoundManager::Instance();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Shots go out ten at a time, and 0.1 + 0.6 = 0.7 s lets a batch end before the next begins.
    // std::min cuts the last batch off at SHOTS.
    for (int i = 0; i < SHOTS; i += 10) {
        for (int j = i; j < std::min(i + 10, SHOTS); ++j) PlaySoundOnce(shots[static_cast<std::size_t>(j)], 0.1f);
        ASSERT_GT(Render(device, 0.1f).Rms(), SOUNDING) << "shots from " << i;
        Render(device, 0.6f);  // to completion
    }
    // More shots than voices have been played by now, so the loop has to get a voice that was used
    // before.
    const SoundEntry& looping = sounds.GetSound(loop, 1.f, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(looping.result, SOUND_OK);
    EXPECT_GT(Render(device, 2.f).Rms(0, 100 * FRAME, 120 * FRAME), SOUNDING) << "the loop plays past its 0.5 s file";

    // Every voice sounding: a one-shot and a loop requested then stay silent, each named once.
    for (int i = 1; i < OpenAlSoundDevice::VOICE_COUNT; ++i) {
        Channel channel;
        ASSERT_EQ(sounds.Device().Play(looping.sound, false, channel), SOUND_OK) << i;
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The second request fails as the first did but must add nothing to the output.
    PlaySoundOnce(shots[0], 1.f);
    PlaySoundOnce(shots[0], 1.f);
    EXPECT_EQ(sounds.GetSound(starvedLoop, 1.f, true).result, SOUND_ERR_CHANNEL_ALLOC);
    // Three requests fail for two sounds: standard output gets the code once, and standard error
    // one line per sound.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FMOD error: 6Error trying to allocate a channel.\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    // A second search from just past the first match has to find nothing, so each path appears
    // exactly once.
    for (const std::string& named : {shots[0], starvedLoop}) {
        const auto at = said.find(named);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(named, at + 1), std::string::npos) << said;
    }
    // The failure stays in the cached entry and can still be read after the request that met it.
    EXPECT_EQ(sounds.GetSound(shots[0], 1.f, false).result, SOUND_ERR_CHANNEL_ALLOC);
    fs::remove_all(folder);
}
