/*
 * Checks prefabs in both directions: records of text are built into families of entities, and
 * families are saved back to files. A record refers to its child prefabs by name, so building one
 * follows names from record to record, and the tests cover names that loop, nest too deep,
 * multiply too far or lead nowhere. A refused operation must leave the world and the files as they
 * were and say why on stderr, which the tests capture. Ids in a fresh world start at 0, so many
 * checks name entities by number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SceneTestSupport.h"
#include "engine/core/TransformComponent.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/SaveComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

// A set sorts the names, so two listings compare equal whatever order the folder is read in.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Makes a prefab without component text. The children are names that each end in a semicolon, such
// as "C;A;". The entity text has 28 bars, two after the name and tag plus 26; the saved Lamp text
// further down reaches the same count with 4 and 24.
ArchetypeRecord Record(const std::string& name, const std::string& children) {
    return {children, "Name{" + name + "}|Tag{}|" + std::string(26, '|'), Signature()};
}

}  // namespace

class ArchetypeTest : public SceneTest {
protected:
    Entity MakeNamed(const std::string& name, Entity parent = NO_ENTITY) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        // Using the id as z marks the transform, so a test can tell later which entity a saved one
        // came from.
        transform.z = entity;
        world.AddComponent(entity, transform);
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.entity = entity;
        info.parent = parent;
        // The link is kept on both sides, parent in the child and child in the parent's list, and
        // both have to be set by hand here.
        if (parent != NO_ENTITY) world.GetHierarchyInfo(parent).children.push_back(entity);
        return entity;
    }
};

TEST_F(ArchetypeTest, PrefabWithTwoChildrenMakesThreeAttachedEntities) {
    auto parents = RecordParentEvents();
    factory.LoadArchetypes();
    // Three props, the two aim markers, the particle, the mole's hole, the two after-images and the menus.
    ASSERT_EQ(factory.archetypes.size(), 49u);

    const Entity post = factory.InstantiateArchetype("Signpost", true, true);
    ASSERT_EQ(post, 0);
    EXPECT_EQ(world.GetActiveEntities(), (std::vector<Entity>{0, 1, 2}));
    EXPECT_EQ(world.GetHierarchyInfo(0).name, "Signpost");
    EXPECT_EQ(world.GetHierarchyInfo(0).tag, "Prop");
    EXPECT_EQ(world.GetHierarchyInfo(1).archetypeName, "SignBoard");
    EXPECT_EQ(world.GetHierarchyInfo(2).name, "SignPole");
    EXPECT_TRUE(world.HasComponent<SaveComponent>(2));
    EXPECT_EQ(world.GetComponent<TransformComponent>(1).position, glm::vec2(0.f, 40.f));
    EXPECT_EQ(scene.objectCount, 3);
    // The parent is created first and gets id 0; the children follow as 1 and 2 in the order the
    // prefab lists them, and each attachment is logged as a pair of parent and child.
    EXPECT_EQ(*parents, (ParentLog{{0, 1}, {0, 2}}));
}

TEST_F(ArchetypeTest, InstanceOutsideTheHierarchyHasNoNamesAndNoParents) {
    auto parents = RecordParentEvents();
    factory.LoadArchetypes();
    // With both flags off the three entities are still made, but they get no names and no save
    // component, raise no parent events and do not count as scene objects.
    ASSERT_NE(factory.InstantiateArchetype("Signpost", false, false), NO_ENTITY);
    EXPECT_EQ(world.GetActiveEntities().size(), 3u);
    EXPECT_EQ(world.GetHierarchyInfo(0).name, "");
    EXPECT_FALSE(world.HasComponent<SaveComponent>(0));
    EXPECT_EQ(scene.objectCount, 0);
    EXPECT_TRUE(parents->empty());
    EXPECT_EQ(factory.InstantiateArchetype("Nothing", true, true), NO_ENTITY);
    EXPECT_EQ(world.GetActiveEntities().size(), 3u);
}

TEST_F(ArchetypeTest, PrefabsThatContainThemselvesAreRefused) {
    factory.archetypes["A"] = Record("A", "B;");
    factory.archetypes["B"] = Record("B", "C;A;");
    factory.archetypes["C"] = Record("C", "");
    factory.archetypes["Self"] = Record("Self", "Self;");
    // A finite family that would still need more ids than there are: 300 x 300 leaves.
    std::string mids, leaves;
    // Big would need 1 + 300 + 300 x 300 = 90301 entities, although no prefab in it repeats along
    // a branch.
    for (int i = 0; i < 300; ++i) mids += "Mid;", leaves += "C;";
    factory.archetypes["Big"] = Record("Big", mids);
    factory.archetypes["Mid"] = Record("Mid", leaves);
    // A chain deeper than prefabs may nest.
    for (std::size_t i = 0; i < MAX_PREFAB_DEPTH + 5; ++i)
        factory.archetypes["D" + std::to_string(i)] = Record("D", "D" + std::to_string(i + 1) + ";");
    for (const char* name : {"A", "B", "Self", "Big", "D0"}) {
        // GoogleTest allows one stderr capture at a time, so each must be ended by
        // GetCapturedStderr before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(factory.InstantiateArchetype(name, true, false), NO_ENTITY) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(name), std::string::npos);
    }
    // Refusal must come before anything is built or undo it completely: no part of a family may
    // remain. C is part of the refused A and Big, yet it still builds on its own.
    EXPECT_TRUE(world.GetActiveEntities().empty());
    EXPECT_NE(factory.InstantiateArchetype("C", true, false), NO_ENTITY);
    EXPECT_NE(factory.InstantiateArchetype("D10", true, false), NO_ENTITY);  // 59 levels fit
}

TEST_F(ArchetypeTest, PrefabWithUnreadableTextCreatesNothing) {
    // The x cannot be read as a number. The fault lies in the child, so Holder, whose own text is
    // fine, must not be left behind as an entity either.
    factory.archetypes["Broken"] = {"", "Name{B}|Tag{}|||Transform{1;x}|", MakeSignature<TransformComponent>()};
    factory.archetypes["Holder"] = {"Broken;", "Name{H}|Tag{}|" + std::string(26, '|'), Signature()};
    testing::internal::CaptureStderr();
    EXPECT_EQ(factory.InstantiateArchetype("Holder", true, true), NO_ENTITY);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid stof argument"), std::string::npos);
    EXPECT_TRUE(world.GetActiveEntities().empty());
}

TEST_F(ArchetypeTest, UnknownChildPrefabIsLeftOut) {
    auto parents = RecordParentEvents();
    factory.archetypes["Lonely"] = Record("Lonely", "Ghost;");
    testing::internal::CaptureStderr();
    // Unlike a loop, an unknown child costs only that child: the parent is still built, with a
    // message.
    EXPECT_EQ(factory.InstantiateArchetype("Lonely", true, true), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"Ghost\" is not known"), std::string::npos);
    EXPECT_EQ(world.GetActiveEntities().size(), 1u);
    EXPECT_TRUE(parents->empty());  // no attachment to a missing entity
}

TEST_F(ArchetypeTest, SavedFamilyWritesOneFilePerMemberAndReadsBack) {
    factory.LoadArchetypes();
    const Entity lamp = MakeNamed("Lamp");
    MakeNamed("Bulb", lamp);
    MakeNamed("Base", lamp);
    ASSERT_TRUE(factory.SaveArchetype("Lamp", lamp));

    // Children are written in the order they were attached, Bulb before Base, while the list file
    // below is sorted.
    EXPECT_EQ(ReadFile("Resources/Archetypes/Lamp.json"),
              "{\n    \"Signature\": 4,\n    \"Entity\": \"Name{Lamp}|Tag{}|||Transform{0;0;1;1;0;0}" +
                  std::string(24, '|') + "\",\n    \"Children\": \"Bulb;Base;\"\n}");
    EXPECT_TRUE(std::filesystem::exists("Resources/Archetypes/Bulb.json"));
    const std::string list = ReadFile("Resources/Archetypes/Archetypes.json");
    // The order goes by character code, so capitals come before small letters and crosshair lands
    // at the very end, after YesBtn.
    EXPECT_NE(list.find("\"Base;Bulb;CaveMole;EffectsDown;EffectsRow;EffectsUp;EffectsValue;ExitBtn;FullScreenRow;"
                        "FullScreenValue;HowToPlay;HowToPlayBtn;HowToPlayJump;HowToPlayPause;HowToPlayRunLeft;"
                        "HowToPlayRunRight;Indicator;IndicatorHitchhike;JumpRow;JumpValue;KaviTeleportVFX;Lamp;MainMenuBtn;"
                        "MainMenuTitle;MainMenu_Bg;MenuMarker;MusicDown;MusicRow;MusicUp;MusicValue;NoBtn;OptionsBack;"
                        "OptionsBtn;OptionsTitle;Particle;PauseRow;PauseValue;PausedTexture;QuitBtn;Resume;RunLeftRow;"
                        "RunLeftValue;RunRightRow;RunRightValue;SignBoard;SignPole;Signpost;SomiTeleportVFX;VsyncRow;"
                        "VsyncValue;YesBtn;crosshair;\""),
              std::string::npos)
        << list;

    // A fresh factory reads the family back and builds it.
    ObjectFactory reread;
    reread.LoadArchetypes();
    // The 49 prefabs loaded at the start plus Lamp, Bulb and Base.
    ASSERT_EQ(reread.archetypes.size(), 52u);
    EXPECT_EQ(reread.archetypes["Lamp"].entityText, factory.archetypes["Lamp"].entityText);
    // A new world hands out ids from 0 again, so Lamp, Bulb and Base become 0, 1 and 2.
    SetUpTestWorld();
    ASSERT_EQ(reread.InstantiateArchetype("Lamp", true, true), 0);
    EXPECT_EQ(world.GetHierarchyInfo(2).name, "Base");
    // Bulb was entity 1 when it was saved, so a z of 1 shows that its own transform came back.
    EXPECT_EQ(world.GetComponent<TransformComponent>(1).z, 1);
}

TEST_F(ArchetypeTest, SavingAgainUpdatesThePrefabInMemory) {
    const Entity crate = MakeNamed("Crate");
    ASSERT_TRUE(factory.SaveArchetype("Crate", crate));
    // The change is made in the entity alone. The copy gets 9 only if the second save also
    // replaces the record the factory holds, and not just the file.
    world.GetComponent<TransformComponent>(crate).z = 9;
    ASSERT_TRUE(factory.SaveArchetype("Crate", crate));
    const Entity copy = factory.InstantiateArchetype("Crate", true, false);
    EXPECT_EQ(world.GetComponent<TransformComponent>(copy).z, 9);
}

TEST_F(ArchetypeTest, SavingAPrefabThatWouldContainItselfWritesNothing) {
    const Entity outer = MakeNamed("Loop");
    const Entity middle = MakeNamed("Ring", outer);
    // As entities this family is finite, but prefabs are stored by name: Loop would list Ring, and
    // Ring would list Loop again.
    MakeNamed("Loop", middle);
    const auto before = FilesIn("Resources/Archetypes");
    const std::string list = ReadFile("Resources/Archetypes/Archetypes.json");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(factory.SaveArchetype("Loop", outer));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("contain itself"), std::string::npos);

    // A broken hierarchy that lists one child twice.
    const Entity pair = MakeNamed("Pair");
    world.GetHierarchyInfo(pair).children.push_back(MakeNamed("Twin", pair));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(factory.SaveArchetype("Pair", pair));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("appears twice"), std::string::npos);
    EXPECT_EQ(FilesIn("Resources/Archetypes"), before);
    EXPECT_EQ(ReadFile("Resources/Archetypes/Archetypes.json"), list);
}

TEST_F(ArchetypeTest, NamesThatLeaveTheirFolderAreRefused) {
    const auto archetypesBefore = FilesIn("Resources/Archetypes");
    const auto levelsBefore = FilesIn("Resources/Levels");
    const auto rootBefore = FilesIn("Resources");
    // Separators and ".." could lead out of the folder, and a semicolon would split one name into
    // two in the archetype list.
    for (const char* name : {"../Escape", "sub/dir", "back\\slash", "..", "", "semi;colon"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(factory.SaveArchetype(name, MakeNamed("Fine")));
        // Here the bad name comes from the entity itself, while SaveArchetype above gets it as an
        // argument and an entity with a good name.
        EXPECT_FALSE(factory.AddArchetype(MakeNamed(name)));
        EXPECT_FALSE(scene.SaveLevel(name));
        EXPECT_FALSE(scene.LoadLevel(name));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("is refused"), std::string::npos);
    }
    // A refused load must not change which level counts as current.
    EXPECT_EQ(scene.currentLevel, "Level 1.json");
    EXPECT_EQ(FilesIn("Resources/Archetypes"), archetypesBefore);
    EXPECT_EQ(FilesIn("Resources/Levels"), levelsBefore);
    EXPECT_EQ(FilesIn("Resources"), rootBefore);
}

TEST_F(ArchetypeTest, ArchetypeFilesThatDoNotReadAreSkipped) {
    // Of the five listed names only Signpost can be read. Torn breaks off inside a key, Missing
    // has no file, Typed gives its signature as a string and Deep nests too far; each is skipped
    // with a message and does not stop the others.
    WriteFile("Resources/Archetypes/Archetypes.json", "{\"ArchetypeList\": \"Signpost;Torn;Missing;Typed;Deep;\"}");
    WriteFile("Resources/Archetypes/Torn.json", "{\"Signature\": 4, \"Ent");
    // A reader that calls itself for each bracket could run out of stack on 100000 of them, so the
    // depth limit must stop it first.
    WriteFile("Resources/Archetypes/Deep.json", std::string(100000, '['));
    WriteFile("Resources/Archetypes/Typed.json", "{\"Signature\": \"4\", \"Entity\": \"\", \"Children\": \"\"}");
    testing::internal::CaptureStderr();
    factory.LoadArchetypes();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(factory.archetypes.size(), 1u);
    EXPECT_TRUE(factory.archetypes.count("Signpost"));
    EXPECT_NE(output.find("deeper than 512 levels"), std::string::npos) << output;
    for (const char* named : {"Torn.json", "Missing.json", "Typed.json\": key \"Signature\"", "Deep.json"})
        EXPECT_NE(output.find(named), std::string::npos) << output;
}
