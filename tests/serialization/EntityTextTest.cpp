/*
 * Checks the one-line text record of an entity: name and tag in braces, then component records
 * placed between separators by type id. EntityToText writes the line, SplitEntityRecord takes it
 * apart, and TextToComponents rebuilds the components from the remaining text and a signature that
 * says which ones to expect. Text and signature have to agree, since some components leave no
 * record at all. The tests work on the global world, which SetUp prepares first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/SaveComponent.h"
#include "game/LogicComponent.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

class EntityTextTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }

    Entity Named(const std::string& name, const std::string& tag) {
        const Entity entity = world.CreateEntity();
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.tag = tag;
        // EntityToText is given only the HierarchyInfo, so the entity id has to be stored in it.
        info.entity = entity;
        return entity;
    }

    EcsWorld& world = World();
};

TEST_F(EntityTextTest, RecordHasOneSeparatorPerTypeId) {
    const Entity bare = Named("N", "T");
    EXPECT_EQ(EntityToText(world.GetHierarchyInfo(bare)), "Name{N}|Tag{T}|" + std::string(26, '|'));

    const Entity placed = Named("N", "T");
    world.AddComponent(placed, TransformComponent{});
    // Two separators come before the transform and 24 after it, 26 in total as for the bare
    // entity: a component fills its place and adds no separator.
    EXPECT_EQ(EntityToText(world.GetHierarchyInfo(placed)),
              "Name{N}|Tag{T}|||Transform{0;0;1;1;0;0}" + std::string(24, '|'));
}

TEST_F(EntityTextTest, SoulAndSaveWriteNoRecordAndParticleAnEmptyOne) {
    const Entity entity = Named("S", "");
    world.AddComponent(entity, SoulComponent{});
    world.AddComponent(entity, SaveComponent{});
    ParticleComponent particle;
    particle.lifetime = 3.f;
    world.AddComponent(entity, particle);
    const std::string text = EntityToText(world.GetHierarchyInfo(entity));
    // The 17 and 9 separators make up the same 26. The lifetime of 3 does not appear in the text,
    // so a record cannot bring it back.
    EXPECT_EQ(text, "Name{S}|Tag{}|" + std::string(17, '|') + "Particle{}" + std::string(9, '|'));
}

TEST_F(EntityTextTest, RecordReadsBackOntoAnotherEntity) {
    const Entity source = Named("Walker", "Enemy");
    TransformComponent transform;
    transform.position = {1234567.f, -0.5f};
    world.AddComponent(source, transform);
    LogicComponent logic;
    logic.aiType = AIType::Finder;
    logic.states = {AIState::Chase, AIState::Idle};
    world.AddComponent(source, logic);
    StatsComponent stats;
    stats.waypoints = {{1.f, 2.f}};
    stats.transitionLevel = "Level 3.json";
    world.AddComponent(source, stats);
    world.AddComponent(source, UIComponent{});
    world.AddComponent(source, SoulComponent{});
    const std::string text = EntityToText(world.GetHierarchyInfo(source));

    EntityRecordParts parts;
    ASSERT_TRUE(SplitEntityRecord(text + "\nignored after the line end", parts));
    EXPECT_EQ(parts.name, "Walker");
    EXPECT_EQ(parts.tag, "Enemy");
    const Entity copy = Named(parts.name, parts.tag);
    std::string error;
    // The soul has no record and comes back from the signature passed here. With true as the
    // fourth argument the copy also gains a SaveComponent, which the source does not have.
    ASSERT_TRUE(TextToComponents(copy, world.GetSignature(source), parts.components, true, error)) << error;

    EXPECT_EQ(world.GetSignature(copy), world.GetSignature(source) | MakeSignature<SaveComponent>());
    // The x of 1234567 is written as 1.23457e+06 and reads back as 1234570; writing that again
    // gives the same digits, so the two records match.
    EXPECT_EQ(EntityToText(world.GetHierarchyInfo(copy)), text);
    EXPECT_EQ(world.GetComponent<TransformComponent>(copy).position.x, 1234570.f);  // six digits survive
    EXPECT_EQ(world.GetComponent<LogicComponent>(copy).states, logic.states);
}

TEST_F(EntityTextTest, BodyThatDoesNotReadAddsNothingAndNamesTheComponent) {
    const Entity entity = world.CreateEntity();
    const Signature signature = MakeSignature<TransformComponent, LogicComponent>();
    std::string error;
    // The transform reads well and comes first, yet the entity must end up with no component:
    // nothing is added until the whole text has been read.
    EXPECT_FALSE(TextToComponents(entity, signature, "||Transform{0;0;1;1;0;0}||||LogicComponent{1;0;x;}|", false,
                                  error));
    EXPECT_NE(error.find("LogicComponent"), std::string::npos);
    EXPECT_NE(error.find("invalid stoi argument"), std::string::npos);
    EXPECT_TRUE(world.GetSignature(entity).none());
}

TEST_F(EntityTextTest, SignatureNamingAComponentWithoutRecordIsCaught) {
    // The transform's bit is set but the text holds only separators: the scan hands the
    // transform what is left, which does not read as numbers.
    std::string error;
    EXPECT_FALSE(TextToComponents(world.CreateEntity(), MakeSignature<TransformComponent>(), "|||||", false, error));
    EXPECT_NE(error.find("Transform"), std::string::npos);
}

TEST_F(EntityTextTest, RecordsThatWouldNotReadBackAreFlagged) {
    // The brace inside the name would end the Name{...} field early on reading.
    const Entity braced = Named("a}b", "");
    std::string text, problem;
    EXPECT_FALSE(EntityToReadableText(world.GetHierarchyInfo(braced), text, problem));
    EXPECT_NE(problem.find("name"), std::string::npos);

    const Entity lineEnd = Named("fine", "");
    StatsComponent stats;
    // A record stops at the first line end, so the rest of this name would be lost on reading.
    stats.transitionLevel = "two\nlines";
    world.AddComponent(lineEnd, stats);
    EXPECT_FALSE(EntityToReadableText(world.GetHierarchyInfo(lineEnd), text, problem));
    EXPECT_NE(problem.find("StatsComponent"), std::string::npos);

    EntityRecordParts parts;
    EXPECT_FALSE(SplitEntityRecord("Name{only a name}|", parts));
}
