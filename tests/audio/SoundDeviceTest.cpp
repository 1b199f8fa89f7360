/*
 * Checks the OpenAL sound device directly and, in one test, how the sound manager behaves when no
 * device can be opened. The fixture gives its tests a loopback device whose time moves only while
 * audio is rendered, so they create sounds, start channels, run for a set time and then query
 * handles or measure the mix. A channel handle is good only until its voice is given to another
 * sound.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

constexpr std::size_t SETTLED = 735;  // frames

struct LoopbackTest : testing::Test {
    OpenAlSoundDevice device{SoundDeviceOptions{.loopback = true, .root = AUDIO_DATA}};

    // A failed load is recorded without ending the test, and whatever handle CreateSound left is
    // returned, so later failures may stem from this one.
    Sound Make(const std::string& name, bool looping) {
        Sound sound;
        EXPECT_EQ(device.CreateSound(AUDIO_DATA + name, looping, sound), SOUND_OK) << name;
        return sound;
    }
    Channel Start(Sound sound) {
        Channel channel;
        EXPECT_EQ(device.Play(sound, false, channel), SOUND_OK);
        return channel;
    }
    bool Playing(Channel channel) {
        bool playing = false;
        device.IsPlaying(channel, playing);
        return playing;
    }
    // The samples are thrown away; rendering is what lets voices progress and end. The step
    // updates this device directly because the sound manager does not own it.
    void Run(float seconds) { Render(device, seconds, [this] { device.Update(); }); }
};

}  // namespace

// With no free voice, any sound, looping or not, takes the one that finished longest ago,
// whose old handle is then refused; a sounding voice is never taken.
TEST_F(LoopbackTest, NoFreeVoiceTakesTheOldestFinishedOneNeverASoundingOne) {
    const Sound loop = Make("tone.ogg", true);
    const Sound once = Make("tone.wav", false);
    // Leaves three voices free, for first, second and stopped; with those the device is full.
    for (int i = 0; i < OpenAlSoundDevice::VOICE_COUNT - 3; ++i) Start(loop);
    const Channel first = Start(once);
    // Both one-shots play the same file, so starting the second 0.3 s later makes it end 0.3 s
    // later. Stopping the loop last fixes the order in which voices are given up: first, second,
    // stopped.
    Run(0.3f);
    const Channel second = Start(once);
    const Channel stopped = Start(loop);
    Run(0.7f);  // both one-shots have finished, the first earlier
    ASSERT_FALSE(Playing(first));
    ASSERT_FALSE(Playing(second));
    ASSERT_TRUE(Playing(stopped));
    EXPECT_EQ(device.Stop(stopped), SOUND_OK);  // finished now, after both one-shots

    const Channel third = Start(loop);
    // SetVolume serves as a probe: the call itself changes nothing of interest, but its result
    // tells whether the handle still names a voice.
    EXPECT_EQ(device.SetVolume(first, 1.f), SOUND_ERR_INVALID_HANDLE);
    EXPECT_EQ(device.SetVolume(second, 1.f), SOUND_OK);
    EXPECT_TRUE(Playing(third));
    const Channel fourth = Start(once);
    EXPECT_EQ(device.SetVolume(second, 1.f), SOUND_ERR_INVALID_HANDLE);
    // A voice started paused is occupied too. This one uses up the last finished voice, so the two
    // Play calls that follow have nothing to take.
    Channel paused;
    EXPECT_EQ(device.Play(loop, true, paused), SOUND_OK);
    EXPECT_EQ(device.SetVolume(stopped, 1.f), SOUND_ERR_INVALID_HANDLE);
    Channel none;
    EXPECT_EQ(device.Play(once, false, none), SOUND_ERR_CHANNEL_ALLOC);  // every voice sounds or is paused
    EXPECT_EQ(device.Play(loop, false, none), SOUND_ERR_CHANNEL_ALLOC);
    EXPECT_TRUE(Playing(fourth));
    EXPECT_EQ(device.SetVolume(paused, 1.f), SOUND_OK);
    Run(0.1f);
    EXPECT_TRUE(Playing(third)) << "a loop on a reused voice goes on";
}

TEST_F(LoopbackTest, UnpausingAFinishedChannelDoesNotStartItAgain) {
    const Channel channel = Start(Make("tone.wav", false));
    Run(0.7f);
    EXPECT_EQ(device.SetPaused(channel, true), SOUND_OK);
    // In OpenAL, playing a stopped source starts it from the beginning, so resuming has to tell a
    // finished voice from a paused one.
    EXPECT_EQ(device.SetPaused(channel, false), SOUND_OK);
    EXPECT_FALSE(Playing(channel));
    EXPECT_LT(Render(device, 0.2f, [this] { device.Update(); }).Rms(), SILENCE);
}

TEST_F(LoopbackTest, SpatialChannelIsPannedAndFallsSilentBeyondItsMaximumDistance) {
    const glm::vec3 forward{0.f, 0.f, -1.f};
    const glm::vec3 up{0.f, -1.f, 0.f};  // the camera's up with y negated, as the audio system gives it
    device.SetListener({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, forward, up);
    const Channel channel = Start(Make("long-tone.ogg", true));
    // With the listener at the origin and a reach of 500, a source at 200 on either side is heard
    // and one at 600 is not.
    device.Set3DMinMaxDistance(channel, 0.f, 500.f);

    struct Case {
        float x;
        bool rightLouder;
        bool silent;
    };
    for (const Case& at : {Case{200.f, true, false}, Case{-200.f, false, false}, Case{600.f, true, true}}) {
        const glm::vec3 position{at.x, 0.f, 0.f};
        device.Set3DAttributes(channel, &position, nullptr);
        // The first frame after a move still fades from the old place to the new one.
        const Mixed mixed = Render(device, 0.2f, [this] { device.Update(); });
        const float left = mixed.Rms(0, SETTLED);
        const float right = mixed.Rms(1, SETTLED);
        // The silent case ends here, so its rightLouder value is not used.
        if (at.silent) {
            EXPECT_LT(std::max(left, right), SILENCE) << at.x;
            continue;
        }
        const float near = at.rightLouder ? right : left;
        const float far = at.rightLouder ? left : right;
        EXPECT_GT(near, 2.f * far) << at.x;
    }
}

TEST_F(LoopbackTest, UnplacedChannelSoundsAtTheListenerWhereverItIs) {
    // The channel below gets no position. If it sat at the world origin, it would be 5000 units to
    // one side and the two ears would not match.
    device.SetListener({5000.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {0.f, -1.f, 0.f});
    Start(Make("long-tone.ogg", true));
    const Mixed mixed = Render(device, 0.2f, [this] { device.Update(); });
    EXPECT_GT(mixed.Rms(0), SOUNDING);
    EXPECT_NEAR(mixed.Rms(0), mixed.Rms(1), 0.01f);
}

TEST(NoSoundDeviceTest, OneMessageThenEveryCallIsANoOp) {
    // OpenAL Soft chooses its output backends from this variable, and "none" leaves it without a
    // usable one. It has to be set before the library starts up.
    setenv("ALSOFT_DRIVERS", "none", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    SoundManager::deviceFactory = [] { return std::make_unique<OpenAlSoundDevice>(); };
    SoundManager& sounds = SoundManager::Instance();
    EXPECT_FALSE(sounds.Device().IsAudible());
    PlaySoundOnce("Resources/Sounds/jump.ogg", 1.f);
    // With no device even a missing file adds no message, and the entry's channel can still be
    // passed on and gets SOUND_OK.
    SoundEntry& entry = sounds.GetSound("Resources/Sounds/missing.ogg", 1.f, true);
    sounds.PlaceReverb({1.f, 2.f, 0.f}, 0.f, 10.f);
    EXPECT_EQ(sounds.Device().SetPaused(entry.channel, true), SOUND_OK);
    sounds.Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sound: no sound device could be opened; the game runs silent\n");
}

TEST(SoundResultTest, EveryCodeHasADescription) {
    EXPECT_STREQ(SoundResultText(SOUND_ERR_FILE_NOT_FOUND), "File not found.");
    // The count is the first value above the valid codes and -1 the first below, so the lookup is
    // checked at both ends.
    EXPECT_STREQ(SoundResultText(SOUND_RESULT_COUNT), "Unknown error.");
    EXPECT_STREQ(SoundResultText(-1), "Unknown error.");
}
