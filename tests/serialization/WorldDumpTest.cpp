/*
 * Writes the running state to a JSON file and parses it back, comparing fields with the values the
 * test set or the fixture level Five.json brought in. The second test covers a path that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "SceneTestSupport.h"
#include "app/WorldDump.h"
#include "engine/serialization/EntityText.h"

using namespace Vantor;
using namespace Vantor::Testing;

class WorldDumpTest : public SceneTest {};

TEST_F(WorldDumpTest, DumpHoldsTheSceneThePlayerAndTheCamera) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    // Removing id 2 makes list position and id differ: entities[2] below is the entity with id 3.
    world.QueueEntityDeletion(2);
    world.ProcessEntityDeletions();
    PlayerStatus::Instance().soulsByLevel[3] = {{2, true}, {4, false}};
    world.Systems().Mode().Pause();
    ASSERT_TRUE(WriteWorldDump("dump.json", 17));

    rapidjson::Document dump;
    // This Parse copies the strings into the document, so the temporary file text may go away
    // afterwards.
    dump.Parse(ReadFile("dump.json").c_str());
    ASSERT_FALSE(dump.HasParseError());
    EXPECT_EQ(dump["frame"].GetInt(), 17);
    EXPECT_STREQ(dump["level"].GetString(), "Five.json");
    EXPECT_TRUE(dump["running"].GetBool());
    EXPECT_TRUE(dump["paused"].GetBool());
    EXPECT_EQ(dump["timeScale"].GetDouble(), 1.0);
    EXPECT_FALSE(dump["editorEnabled"].GetBool());

    const auto& camera = dump["camera"];
    // These decimals are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(camera["position"][0].GetDouble(), 12.5);
    EXPECT_EQ(camera["zoom"].GetDouble(), 1.5);
    EXPECT_EQ(camera["levelZoom"].GetDouble(), 1.5);
    EXPECT_EQ(camera["minBounds"][0].GetDouble(), -1000.5);
    EXPECT_EQ(camera["maxBounds"][1].GetDouble(), 900.25);

    const auto& player = dump["player"];
    EXPECT_EQ(player["controlledEntity"].GetUint(), 65535u);
    // The fixture's current level, moved here by the load.
    EXPECT_STREQ(player["previousLevel"].GetString(), "Level 1.json");
    EXPECT_EQ(player["teleportCharges"].GetDouble(), 3.0);
    // The level number becomes a string key, and each pair a two-element array.
    const auto& souls = player["soulsByLevel"]["3"];
    ASSERT_EQ(souls.Size(), 2u);
    EXPECT_EQ(souls[0][0].GetUint(), 2u);
    EXPECT_TRUE(souls[0][1].GetBool());
    EXPECT_FALSE(souls[1][1].GetBool());

    const auto& entities = dump["entities"];
    ASSERT_EQ(entities.Size(), 4u);  // active-list order, the deleted one gone
    EXPECT_EQ(entities[2]["id"].GetUint(), 3u);
    EXPECT_STREQ(entities[2]["name"].GetString(), "Button");
    EXPECT_EQ(entities[2]["parent"].GetUint(), 0u);
    EXPECT_EQ(entities[2]["signature"].GetUint(), world.GetSignature(3).to_ulong());
    EXPECT_EQ(entities[2]["record"].GetString(), EntityToText(world.GetHierarchyInfo(3)));
    EXPECT_TRUE(entities[0]["children"].IsArray());
}

TEST_F(WorldDumpTest, UnwritablePathIsReported) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteWorldDump("no/such/folder/dump.json", 0));
    // The message must name the path that failed.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no/such/folder/dump.json"), std::string::npos);
}
