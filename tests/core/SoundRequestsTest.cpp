/*
 * Checks that sound requests are recorded in one shared list and passed on to a sink when one is
 * set, and that the list stays bounded.
 */
#include <gtest/gtest.h>

#include "engine/core/SoundRequests.h"

using namespace Vantor;

TEST(SoundRequests, EveryRequestIsRecordedAndReachesTheSink) {
    SoundRequests& sounds = SoundRequests::Instance();
    // The instance is shared by the whole process, so requests of other tests have to go first.
    sounds.Clear();
    std::vector<std::pair<std::string, float>> played;
    sounds.sink = [&played](const std::string& path, float volume) { played.emplace_back(path, volume); };
    RequestSound("Resources/Sounds/jump.ogg", 0.5f);
    RequestSound("Resources/Sounds/Teleport3.ogg", 0.33f);
    // The sink holds a reference to the local vector, so it must be removed before this test
    // returns.
    sounds.sink = nullptr;
    RequestSound("Resources/Sounds/DarkChange.ogg", 0.33f);  // no sink: only recorded

    ASSERT_EQ(sounds.Recorded().size(), 3u);
    EXPECT_EQ(sounds.Recorded()[1].path, "Resources/Sounds/Teleport3.ogg");
    EXPECT_FLOAT_EQ(sounds.Recorded()[1].volume, 0.33f);
    EXPECT_EQ(sounds.Last().path, "Resources/Sounds/DarkChange.ogg");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].first, "Resources/Sounds/jump.ogg");
    EXPECT_FLOAT_EQ(played[0].second, 0.5f);
}

TEST(SoundRequests, ALongSessionKeepsOnlyTheLatestRequests) {
    SoundRequests& sounds = SoundRequests::Instance();
    sounds.Clear();
    for (int i = 0; i < 5000; ++i) RequestSound("Resources/Sounds/" + std::to_string(i) + ".ogg", 1.f);
    EXPECT_LE(sounds.Recorded().size(), 1024u);
    // Of 5000 requests at most 1024 stay, and the oldest are the ones dropped: the last one, 4999,
    // is still there.
    EXPECT_EQ(sounds.Last().path, "Resources/Sounds/4999.ogg");
    sounds.Clear();
    EXPECT_TRUE(sounds.Recorded().empty());
    // With nothing recorded, Last gives an entry with an empty path instead of failing.
    EXPECT_EQ(sounds.Last().path, "");
}
