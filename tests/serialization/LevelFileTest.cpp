/*
 * Checks level and prefab files from creation through single-key edits, loading and saving, by
 * comparing file bytes, parsed keys and the state of the world. A level stores its entities in
 * numbered slots, with a signature, a text record and a parent index per slot; EntityCount says
 * how many slots are in use and MaxEntityCount how many exist. Loading validates the file before
 * it touches the scene, and saving renumbers parents by slot, not by entity id. The factory takes
 * whole paths while the scene takes bare level names, and both work on the same world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "SceneTestSupport.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TransformComponent.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/JsonFile.h"
#include "engine/serialization/SaveComponent.h"
#include "game/SoulComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

const std::string FIVE = "Resources/Levels/Five.json";

// Does not check the parse result, so callers must pass a file that holds valid JSON; looking up a
// key needs an object.
rapidjson::Document ParseFile(const std::string& path) {
    rapidjson::Document document;
    document.Parse(ReadFile(path).c_str());
    return document;
}

// Puts the entity id into the name and the x position, so that a test can still tell after a
// reload which entity a slot came from. Passing false for `saved` leaves out the SaveComponent,
// and the entity is then skipped by a save.
Entity AddSaved(Entity parent = NO_ENTITY, bool saved = true) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    transform.position = {static_cast<float>(entity), 0.1f};
    world.AddComponent(entity, transform);
    if (saved) world.AddComponent(entity, SaveComponent{});
    HierarchyInfo& info = world.GetHierarchyInfo(entity);
    info.name = "New " + std::to_string(entity);
    info.entity = entity;
    info.parent = parent;
    // The link is kept on both sides: the child names its parent and the parent lists the child.
    if (parent != NO_ENTITY) world.GetHierarchyInfo(parent).children.push_back(entity);
    return entity;
}

// Queues and processes in one step, so the entity is gone before the caller's next line.
void Delete(Entity entity) {
    World().QueueEntityDeletion(entity);
    World().ProcessEntityDeletions();
}

}  // namespace

class LevelFileTest : public SceneTest {};

TEST_F(LevelFileTest, NewLevelAndPrefabFilesHaveTheirExactText) {
    // Two slots and no entities: the slot keys are written in advance with a zero signature, an
    // empty record and parent -1, while EntityCount stays 0.
    ASSERT_TRUE(factory.CreateLevelFile("Resources/Levels/New.json", 2));
    EXPECT_EQ(ReadFile("Resources/Levels/New.json"),
              "{\n  \"MaxEntityCount\": 2,\n  \"EntityCount\": 0,\n  \"CameraMinX\": -3392,\n  \"CameraMinY\": -933,\n"
              "  \"CameraMaxX\": 2388,\n  \"CameraMaxY\": 1105,\n  \"CameraZoom\": 1,\n  \"Tileset\": \"\",\n"
              "  \"StartPosX\": 0,\n  \"StartPosY\": 0,\n  \"Signature0\": 0,\n  \"Signature1\": 0,\n"
              "  \"Entity0\": \"\",\n  \"Entity1\": \"\",\n  \"EntityParent0\": -1,\n  \"EntityParent1\": -1\n}");
    ASSERT_TRUE(factory.CreateArchetypeFile("Resources/Archetypes/New.json"));
    EXPECT_EQ(ReadFile("Resources/Archetypes/New.json"),
              "{\n  \"Signature\": 0,\n  \"Entity\": \"\",\n  \"Children\": \"\"\n}");
}

TEST_F(LevelFileTest, MemberWritersRewriteThePrettyForm) {
    const std::string path = "Resources/Archetypes/New.json";
    factory.CreateArchetypeFile(path);
    EXPECT_FALSE(factory.SetFloatMember(path, "Signature", 0.1f));  // false means success
    EXPECT_FALSE(factory.SetStringMember(path, "Entity", "say \"hi\""));
    EXPECT_FALSE(factory.SetIntMember(path, "Extra", -7));  // a missing key is added at the end
    // The rewrite indents by four spaces where the new file had two. The float 0.1 is widened to a
    // double before it is written, hence 0.10000000149011612.
    EXPECT_EQ(ReadFile(path),
              "{\n    \"Signature\": 0.10000000149011612,\n    \"Entity\": \"say \\\"hi\\\"\",\n"
              "    \"Children\": \"\",\n    \"Extra\": -7\n}");
}

TEST_F(LevelFileTest, MemberWriterLeavesUnusableFilesAlone) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"EntityCount\": 3, ", "Error  : "},  // torn JSON
        {"[1, 2]", "does not hold a JSON object"},
        {"{\"EntityCount\": 1e-999}", "holds the number"},
    };
    for (const auto& [text, message] : cases) {
        WriteFile("Resources/Levels/Bad.json", text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(factory.SetIntMember("Resources/Levels/Bad.json", "EntityCount", 1));
        // Both streams are joined because the check only cares that the message is printed, not on
        // which one.
        const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(message), std::string::npos) << output;
        // A refused edit must leave the bytes as they were, even when the file was already broken.
        EXPECT_EQ(ReadFile("Resources/Levels/Bad.json"), text);
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(factory.SetIntMember("Resources/Levels/Missing.json", "EntityCount", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not open file for reading!"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Resources/Levels/Missing.json"));
}

TEST_F(LevelFileTest, LoadingReadsEveryKeyAndTheParentRules) {
    // Has to be set up before the load, since the parent events it records are raised while the
    // level loads.
    auto parents = RecordParentEvents();
    ASSERT_TRUE(factory.LoadLevel(FIVE));

    const CameraState& camera = CameraState::Instance();
    EXPECT_EQ(camera.minBounds, glm::vec2(-1000.5f, -700.f));
    EXPECT_EQ(camera.maxBounds, glm::vec2(1200.f, 900.25f));
    EXPECT_EQ(camera.zoom, 1.5f);
    EXPECT_EQ(camera.levelZoom, 1.5f);
    EXPECT_EQ(camera.position, glm::vec2(12.5f, -40.f));
    // The start position serves twice: as the player's start and as the camera's first position.
    EXPECT_EQ(PlayerStatus::Instance().startPosition, glm::vec2(12.5f, -40.f));
    ASSERT_EQ(PlayerStatus::Instance().checkpoints.size(), 1u);
    // Six slots but five entities: maxEntityCount is the capacity of the file, objectCount what
    // was loaded from it.
    EXPECT_EQ(factory.maxEntityCount, 6);
    EXPECT_EQ(factory.firstEntity, 0);
    EXPECT_EQ(scene.objectCount, 5);

    // In a fresh world the ids follow the slots, so entity 1 is slot 1. The tests below rely on
    // this when they name entities by number.
    ASSERT_EQ(world.GetActiveEntities(), (std::vector<Entity>{0, 1, 2, 3, 4}));
    EXPECT_EQ(world.GetHierarchyInfo(1).name, "Walker");
    EXPECT_EQ(world.GetHierarchyInfo(1).tag, "Enemy");
    for (Entity entity : world.GetActiveEntities()) EXPECT_TRUE(world.HasComponent<SaveComponent>(entity));
    EXPECT_TRUE(world.HasComponent<SoulComponent>(2));  // no record, back from its signature bit

    // Slot 3 names slot 0; 65535, -1, an index beyond the loaded ones (7) and itself (4) are roots.
    EXPECT_EQ(world.GetHierarchyInfo(3).parent, 0);
    for (Entity root : {0, 1, 2, 4}) EXPECT_EQ(world.GetHierarchyInfo(root).parent, NO_ENTITY) << root;
    // Only the one valid link raises an event, logged as parent 0 and child 3; roots raise none.
    EXPECT_EQ(*parents, (ParentLog{{0, 3}}));
}

TEST_F(LevelFileTest, LevelWithoutEntitiesStillSetsCameraAndStart) {
    // A marker value: with no entity to load there is no first one, so the field must keep what it
    // had.
    factory.firstEntity = 42;
    ASSERT_TRUE(factory.LoadLevel("Resources/Levels/Empty.json"));
    EXPECT_TRUE(world.GetActiveEntities().empty());
    EXPECT_EQ(factory.firstEntity, 42);
    EXPECT_EQ(CameraState::Instance().maxBounds, glm::vec2(30.f, 40.f));
    EXPECT_EQ(CameraState::Instance().position, glm::vec2(7.f, 8.f));
}

TEST_F(LevelFileTest, UnusableLevelsStopBeforeTheSceneChanges) {
    using Edit = std::function<void(rapidjson::Document&)>;
    const auto set = [](const char* key, auto value) {
        // The key must already exist in the document, because RapidJSON's operator[] does not add
        // members. The value is captured by copy, as the edit runs long after this call.
        return Edit([key, value](rapidjson::Document& d) { d[key] = rapidjson::Value(value); });
    };
    // Each row breaks one thing in a copy of the good level and names the message expected for it.
    // Several rows have to get past earlier checks to reach their own, which is why they change
    // more than one key.
    const std::vector<std::tuple<std::string, Edit, std::string>> cases = {
        {"missing key", [](rapidjson::Document& d) { d.RemoveMember("CameraZoom"); }, "\"CameraZoom\" is missing"},
        {"count as text", [](rapidjson::Document& d) { d["EntityCount"].SetString("5"); }, "\"EntityCount\" is not"},
        {"tile set as number", set("Tileset", 3), "\"Tileset\" is not a string"},
        {"signature not integral", set("Signature0", 1.5), "\"Signature0\" is not"},
        {"parent as text", [](rapidjson::Document& d) { d["EntityParent2"].SetString("x"); }, "\"EntityParent2\""},
        {"negative count", set("EntityCount", -1), "is negative"},
        {"count above slots", set("EntityCount", 7), "more than MaxEntityCount"},
        {"count above keys",
         [](rapidjson::Document& d) {
             // Raising the slot count to 100 gets 8 past the check against MaxEntityCount. The
             // file only has keys for slots 0 to 5, so slot 6 is the first one missing.
             d["MaxEntityCount"] = 100;
             d["EntityCount"] = 8;
         },
         "\"Signature6\" is missing"},
        {"count above free ids",
         [](rapidjson::Document& d) {
             // The count 65536 fits into 70000 slots but not into the free ids. The expected
             // message is about ids and not about Signature6, so that check has to come before the
             // search for slot keys.
             d["MaxEntityCount"] = 70000;
             d["EntityCount"] = 65536;
         },
         "free entity ids"},
        {"piece not a number",
         [](rapidjson::Document& d) {
             // The error is built up from the key, the component, the failing piece and the
             // conversion's own message.
             d["Entity1"].SetString("Name{W}|Tag{}|||Transform{1;zz;1;1;0;0}|||||||||||||||||||||||");
         },
         "\"Entity1\" does not read: Transform record: \"zz\" is not a number (invalid stof argument)"},
        {"record without name", [](rapidjson::Document& d) { d["Entity3"].SetString("Transform"); }, "\"Entity3\""},
    };
    const std::string path = "Resources/Levels/Bad.json";
    for (const auto& [what, edit, message] : cases) {
        SCOPED_TRACE(what);
        // Starts the row from a new world, so a change left behind by one row cannot hide or cause
        // a failure in the next.
        SetUpTestWorld();
        // An entity that exists before the load shows whether a refused level clears the world or
        // adds to it; it must remain the only one.
        const Entity survivor = world.CreateEntity();
        rapidjson::Document document = ParseFile(FIVE);
        edit(document);
        std::string text;
        ASSERT_TRUE(PrettyJson(document, text));
        WriteFile(path, text);

        testing::internal::CaptureStderr();
        EXPECT_FALSE(factory.LoadLevel(path));
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(path), std::string::npos) << output;
        EXPECT_NE(output.find(message), std::string::npos) << output;
        EXPECT_EQ(world.GetActiveEntities(), std::vector<Entity>{survivor});
        // The level file has a zoom of 1.5, so a 1 here means the camera was not touched either.
        EXPECT_EQ(CameraState::Instance().zoom, 1.f);
        EXPECT_EQ(ReadFile(path), text);
    }
}

TEST_F(LevelFileTest, UnreadableFilesStopTheLoad) {
    std::string nestedObjects = "{\"Entities\": ";
    // The objects are never closed, yet the depth message is expected and not the one for invalid
    // JSON: the nesting check has to act before the end of the text is reached.
    for (int level = 0; level < 100000; ++level) nestedObjects += "{\"a\": ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"this is not JSON", "is not valid JSON"},
        {"[1, 2, 3]", "does not hold a JSON object"},
        {"", "is not valid JSON"},
        // Numbers the packaged JSON library's exact conversion cannot handle.
        {"[0." + std::string(400, '0') + "]", "holds the number"},
        {"{\"CameraZoom\": 0." + std::string(30, '0') + "1e-300}", "holds the number"},
        // Byte-order-mark bytes are skipped by the parser, so the number check must skip them too.
        {"\xbb[6666666666666.66666666666666666663E-00357]", "holds the number"},
        // Nesting is refused past 512 levels before any value is built; 512 itself still reads.
        {std::string(512, '[') + std::string(512, ']'), "does not hold a JSON object"},
        {std::string(513, '[') + std::string(513, ']'), "deeper than 512 levels"},
        {std::string(100000, '['), "deeper than 512 levels"},
        {nestedObjects, "deeper than 512 levels"},
    };
    for (const auto& [text, message] : cases) {
        WriteFile("Resources/Levels/Bad.json", text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(factory.LoadLevel("Resources/Levels/Bad.json"));
        // Only the first 60 characters identify the row, since some of these texts are hundreds of
        // thousands of characters long.
        EXPECT_NE(testing::internal::GetCapturedStderr().find(message), std::string::npos) << text.substr(0, 60);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(factory.LoadLevel("Resources/Levels/Nowhere.json"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be opened"), std::string::npos);
    EXPECT_TRUE(world.GetActiveEntities().empty());
}

TEST_F(LevelFileTest, OneRewriteSaveEqualsKeyByKeySave) {
    ASSERT_TRUE(factory.LoadLevel(FIVE));
    // Leaves a gap in the ids, then adds one saved child and one unsaved entity, so five entities
    // are stored and the six slots suffice.
    Delete(2);
    AddSaved(4);
    AddSaved(NO_ENTITY, false);
    // Values such as -0.1 and one third have no exact float form, which makes the byte comparison
    // below sensitive to how numbers are written.
    CameraState::Instance().minBounds = {-0.1f, 1e7f};
    PlayerStatus::Instance().startPosition = {1.0f / 3.0f, -2.5f};

    // Copied before either save runs, so both ways start from the same bytes.
    std::filesystem::copy("Resources/Levels/Five.json", "Resources/Levels/ByKey.json");
    std::vector<MemberUpdate> updates;
    ASSERT_TRUE(factory.LevelMemberUpdates(updates));
    // Three keys for each of the five saved entities and nine for the level itself make 24; the
    // unsaved entity adds none.
    ASSERT_EQ(updates.size(), 3u * 5u + 9u);
    const std::string byKey = "Resources/Levels/ByKey.json";
    for (const MemberUpdate& update : updates) {
        if (const float* number = std::get_if<float>(&update.value))
            ASSERT_FALSE(factory.SetFloatMember(byKey, update.key, *number));
        else if (const std::int32_t* integer = std::get_if<std::int32_t>(&update.value))
            ASSERT_FALSE(factory.SetIntMember(byKey, update.key, *integer));
        else
            ASSERT_FALSE(factory.SetStringMember(byKey, update.key, std::get<std::string>(update.value)));
    }
    // Taken after the edits key by key, so that only the rewrites of WriteLevel are counted.
    const std::uint64_t before = FileRewriteCount();
    ASSERT_TRUE(factory.WriteLevel(FIVE));
    EXPECT_EQ(FileRewriteCount() - before, 1u);
    EXPECT_EQ(ReadFile(FIVE), ReadFile("Resources/Levels/ByKey.json"));
}

TEST_F(LevelFileTest, ParentIndicesCountOnlySavedEntities) {
    ASSERT_TRUE(factory.LoadLevel(FIVE));  // entities 0..4, entity 3 a child of 0
    Delete(2);
    const Entity child = AddSaved(4);                   // 5
    const Entity unsaved = AddSaved(NO_ENTITY, false);  // 6
    AddSaved(child);                                    // 7
    AddSaved(unsaved);                                  // 8, its parent is not saved
    // Seven saved entities do not fit into the six slots, so the file is made anew with seven.
    ASSERT_TRUE(scene.SaveLevel("Five.json"));

    // Stored in order: 0, 1, 3, 4, 5, 7, 8.
    const rapidjson::Document saved = ParseFile(FIVE);
    EXPECT_EQ(saved["MaxEntityCount"].GetInt(), 7);  // recreated: the file had six slots
    EXPECT_EQ(saved["EntityCount"].GetInt(), 7);
    EXPECT_EQ(saved["EntityParent2"].GetInt(), 0);      // entity 3 -> entity 0
    EXPECT_EQ(saved["EntityParent4"].GetInt(), 3);      // entity 5 -> entity 4, stored fourth
    EXPECT_EQ(saved["EntityParent5"].GetInt(), 4);      // entity 7 -> entity 5
    EXPECT_EQ(saved["EntityParent6"].GetInt(), 65535);  // entity 8 -> an unsaved parent

    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    // After the reload the ids are slot numbers again: the former entity 7 sits in slot 5 and its
    // parent, the former entity 5, in slot 4.
    EXPECT_EQ(world.GetHierarchyInfo(5).name, "New 7");
    EXPECT_EQ(world.GetHierarchyInfo(world.GetHierarchyInfo(5).parent).name, "New 5");
    EXPECT_EQ(world.GetHierarchyInfo(6).parent, NO_ENTITY);
}

TEST_F(LevelFileTest, SaveAndLoadGiveBackTheSameRecords) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    std::vector<std::string> before;
    // Collected in the order of the active entities, so the comparison also fails if a save
    // changes the order.
    for (Entity entity : world.GetActiveEntities()) before.push_back(EntityToText(world.GetHierarchyInfo(entity)));
    ASSERT_TRUE(scene.SaveLevel("Copy.json"));  // a new name: its file is made first
    ASSERT_TRUE(scene.LoadLevel("Copy.json"));
    std::vector<std::string> after;
    for (Entity entity : world.GetActiveEntities()) after.push_back(EntityToText(world.GetHierarchyInfo(entity)));
    EXPECT_EQ(after, before);
    EXPECT_EQ(CameraState::Instance().minBounds, glm::vec2(-1000.5f, -700.f));
}

TEST_F(LevelFileTest, SlotsBeyondTheCountKeepTheirOldValues) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    Delete(1);
    Delete(2);
    ASSERT_TRUE(scene.SaveLevel("Five.json"));  // six slots, three entities: no new file
    const rapidjson::Document saved = ParseFile(FIVE);
    EXPECT_EQ(saved["EntityCount"].GetInt(), 3);
    EXPECT_EQ(saved["MaxEntityCount"].GetInt(), 6);
    // Entities 0, 3 and 4 now fill slots 0 to 2. The slots after them are not cleared, so Entity4
    // still holds its old record and only EntityCount keeps it from being loaded.
    EXPECT_NE(std::string(saved["Entity5"].GetString()).find("Stale"), std::string::npos);
    EXPECT_NE(std::string(saved["Entity4"].GetString()).find("Eye"), std::string::npos);
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    EXPECT_EQ(world.GetActiveEntities().size(), 3u);
}

TEST_F(LevelFileTest, SavingMoreEntitiesThanSlotsRecreatesTheFile) {
    ASSERT_TRUE(factory.CreateLevelFile("Resources/Levels/Ten.json", 10));
    // LoadLevel would set this, but the level is only created here, so the capacity is given by
    // hand.
    factory.maxEntityCount = 10;
    for (int i = 0; i < 12; ++i) AddSaved();
    ASSERT_TRUE(scene.SaveLevel("Ten.json"));
    const rapidjson::Document saved = ParseFile("Resources/Levels/Ten.json");
    EXPECT_EQ(saved["MaxEntityCount"].GetInt(), 12);
    EXPECT_EQ(saved["EntityCount"].GetInt(), 12);
    // The ids run from 0 to 11, so the last slot holds the entity named New 11.
    EXPECT_EQ(std::string(saved["Entity11"].GetString()).substr(0, 11), "Name{New 11");
}

TEST_F(LevelFileTest, RecordThatWouldNotReadBackStopsTheSave) {
    ASSERT_TRUE(scene.LoadLevel("Five.json"));
    const std::string original = ReadFile(FIVE);
    // The closing brace would end the name early when the record is read, so the save has to
    // refuse it.
    world.GetHierarchyInfo(1).name = "Walker {boss}";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.SaveLevel("Five.json"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Walker {boss}"), std::string::npos);
    // The refusal comes before any writing: the good file is still there byte for byte.
    EXPECT_EQ(ReadFile(FIVE), original);
}
