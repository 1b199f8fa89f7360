// Paged, growing component storage and the world's change paths built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentArray.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "editor/EditorSystem.h"
#include "editor/PickingSystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

struct Named {
    std::string name;
    int value = 0;
};

struct Marker {};

}  // namespace

TEST(ComponentStorage, PagesAreMadeOnlyForTheIdentifiersInUse) {
    ComponentArray<Named> array;
    EXPECT_EQ(array.PageCount(), 0u);
    EXPECT_FALSE(array.Has(0));
    EXPECT_FALSE(array.Has(MAX_ENTITIES - 1));
    EXPECT_FALSE(array.Has(NO_ENTITY));
    array.InsertData(5, Named{"low", 1});
    array.InsertData(MAX_ENTITIES - 1, Named{"high", 2});
    EXPECT_EQ(array.PageCount(), 2u);
    EXPECT_EQ(array.GetData(5).name, "low");
    EXPECT_EQ(array.GetData(MAX_ENTITIES - 1).name, "high");
    EXPECT_FALSE(array.Has(6));
    EXPECT_FALSE(array.Has(MAX_ENTITIES - 2));
}

// A page is given back when its last component goes, and the ids it covered read empty again;
// the slot moved into a hole keeps its own page.
TEST(ComponentStorage, APageWhoseLastComponentGoesIsGivenBack) {
    ComponentArray<Named> array;
    array.InsertData(5, Named{"low", 1});
    array.InsertData(MAX_ENTITIES - 1, Named{"high", 2});
    array.RemoveData(5);
    EXPECT_EQ(array.PageCount(), 1u);
    EXPECT_FALSE(array.Has(5));
    EXPECT_EQ(array.GetData(MAX_ENTITIES - 1).name, "high");
    array.InsertData(7, Named{"again", 3});
    EXPECT_EQ(array.PageCount(), 2u);
    EXPECT_FALSE(array.Has(5));
    EXPECT_EQ(array.GetData(7).name, "again");
    array.RemoveData(MAX_ENTITIES - 1);
    array.RemoveData(7);
    EXPECT_EQ(array.PageCount(), 0u);
    EXPECT_EQ(array.Size(), 0u);
    EXPECT_FALSE(array.Has(7));
    EXPECT_FALSE(array.Has(MAX_ENTITIES - 1));
}

// Far more components than one chunk holds, added, read back and removed in an order that
// moves values between chunks; strings show any lost or doubled value.
TEST(ComponentStorage, ValuesSurviveGrowthAndRemovalAcrossChunks) {
    ComponentArray<Named> array;
    constexpr int COUNT = 3000;
    for (int i = 0; i < COUNT; ++i) array.InsertData(static_cast<Entity>(i * 7), Named{"n" + std::to_string(i), i});
    for (int i = 0; i < COUNT; i += 2) array.RemoveData(static_cast<Entity>(i * 7));
    EXPECT_EQ(array.Size(), static_cast<std::uint64_t>(COUNT / 2));
    for (int i = 0; i < COUNT; ++i) {
        const auto entity = static_cast<Entity>(i * 7);
        ASSERT_EQ(array.Has(entity), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_EQ(array.GetData(entity).name, "n" + std::to_string(i));
            EXPECT_EQ(array.GetData(entity).value, i);
        }
    }
    for (std::uint32_t slot = 0; slot < array.Size(); ++slot)
        EXPECT_EQ(&array.At(slot), &array.GetData(array.EntityAt(slot))) << slot;
}

TEST(ComponentStorage, AReferenceStaysValidWhileMoreComponentsAreAdded) {
    ComponentArray<Named> array;
    array.InsertData(1, Named{"first", 1});
    Named& first = array.GetData(1);
    for (Entity e = 2; e < 2000; ++e) array.InsertData(e, array.GetData(1));  // the source is a live slot
    EXPECT_EQ(&first, &array.GetData(1));
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(array.GetData(1999).name, "first");
}

TEST(ComponentStorage, AFieldlessTypeKeepsOnlyMembership) {
    ComponentArray<Marker> array;
    array.InsertData(3, Marker{});
    array.InsertData(9, Marker{});
    array.InsertData(3, Marker{});
    EXPECT_EQ(array.Size(), 2u);
    EXPECT_TRUE(array.Has(3));
    array.CopyComponent(9, 12);
    array.RemoveData(3);
    EXPECT_FALSE(array.Has(3));
    EXPECT_TRUE(array.Has(9));
    EXPECT_TRUE(array.Has(12));
    EXPECT_EQ(array.EntityAt(0), 12);
    EXPECT_EQ(array.EntityAt(1), 9);
    EXPECT_EQ(&array.GetData(9), &array.GetData(12));  // one shared value
}

// Reading a component the entity lacks, or adding one to NO_ENTITY, is the caller's bug:
// it stops in every build type with a message that says the fix, instead of handing back a
// value that belongs to nobody.
TEST(ComponentStorage, MisuseStopsWithAMessageThatSaysTheFix) {
    ComponentArray<Named> named;
    named.InsertData(4, Named{"four", 4});
    EXPECT_DEATH(named.GetData(5), "GetData on an entity without this component: test HasComponent");
    ComponentArray<Marker> marker;
    EXPECT_DEATH(marker.GetData(4), "GetData on an entity without this component");
    EXPECT_DEATH(named.InsertData(NO_ENTITY, Named{}), "added to NO_ENTITY");
    EXPECT_EQ(named.GetData(4).value, 4);
}

class WorldChangeTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }
    EcsWorld& world = World();
};

// Every add and removal leaves each system holding exactly the entities whose signature
// contains its own, whichever types change and in which order.
TEST_F(WorldChangeTest, SystemsHoldExactlyTheMatchingEntitiesAfterEveryChange) {
    const Entity a = world.CreateEntity();
    const Entity b = world.CreateEntity();
    auto check = [&](const char* step) {
        for (const auto& [type, system] : world.Systems().Systems()) {
            if (system->systemID == INPUT_MANAGER || system->systemID == EDITOR_SYSTEM) continue;  // empty signatures
            for (Entity e : {a, b}) {
                bool matches = false;
                if (system->systemID == PHYSICS_SYSTEM)
                    matches = world.HasComponent<TransformComponent>(e) && world.HasComponent<RigidbodyComponent>(e);
                else if (system->systemID == PICKING_SYSTEM)
                    matches = world.HasComponent<TransformComponent>(e);
                else if (system->systemID == GRAPHICS_SYSTEM)
                    matches = world.HasComponent<TransformComponent>(e) && world.HasComponent<SpriteComponent>(e);
                else
                    continue;
                EXPECT_EQ(system->entities.contains(e), matches) << step << " system " << system->systemID << " entity " << e;
            }
        }
    };
    world.AddComponent(a, RigidbodyComponent{});
    check("rigidbody on a");
    world.AddComponent(a, TransformComponent{});
    world.AddComponent(b, TransformComponent{});
    check("transforms");
    world.AddComponent(b, SpriteComponent{});
    world.AddComponent(b, RigidbodyComponent{});
    check("sprite and rigidbody on b");
    world.RemoveComponent<TransformComponent>(b);
    world.RemoveComponent<RigidbodyComponent>(a);
    check("removals");
    world.AddComponent(b, TransformComponent{});
    check("transform back on b");
    // Systems with an empty signature take every entity whose signature changed.
    EXPECT_TRUE(world.GetSystem<EditorSystem>()->entities.contains(a));
    EXPECT_TRUE(world.GetSystem<EditorSystem>()->entities.contains(b));
}

TEST_F(WorldChangeTest, DestroyingAnEntityEmptiesItsSlotsAndSystems) {
    const Entity e = world.CreateEntity();
    world.AddComponent(e, TransformComponent{});
    world.AddComponent(e, RigidbodyComponent{});
    world.AddComponent(e, SaveComponent{});
    world.DestroyEntity(e);
    EXPECT_FALSE(world.GetComponentArray<TransformComponent>().Has(e));
    EXPECT_FALSE(world.GetComponentArray<RigidbodyComponent>().Has(e));
    EXPECT_FALSE(world.GetComponentArray<SaveComponent>().Has(e));
    for (const auto& entry : world.Systems().Systems()) EXPECT_FALSE(entry.second->entities.contains(e)) << entry.second->systemID;
}

// SetSignature changes only the signature; a component left behind by it is still removed
// when the entity is destroyed, so a reused identifier never finds it.
TEST_F(WorldChangeTest, DestroyRemovesComponentsASetSignatureLeftBehind) {
    const Entity e = world.CreateEntity();
    world.AddComponent(e, TransformComponent{});
    world.AddComponent(e, SpriteComponent{});
    world.SetSignature(e, MakeSignature<TransformComponent>());
    EXPECT_FALSE(world.GetSystem<GraphicsSystem>()->entities.contains(e));
    world.DestroyEntity(e);
    EXPECT_FALSE(world.GetComponentArray<SpriteComponent>().Has(e));
    EXPECT_EQ(world.GetComponentArray<SpriteComponent>().Size(), 0u);
    EXPECT_EQ(world.GetComponentArray<TransformComponent>().Size(), 0u);
}

// A listener on the no-listener id hears the event every add sends; without one, nothing is
// sent.
TEST_F(WorldChangeTest, AddSendsItsStateEventOnlyToAListenerThere) {
    std::vector<Entity> heard;
    EventDispatcher& dispatcher = EventDispatcher::Instance();
    EXPECT_FALSE(dispatcher.Reaches(MakeReceivers({NO_LISTENER})));
    dispatcher.AddListener(NO_LISTENER, [&](Event& event) {
        ASSERT_EQ(event.GetEventType(), EV_ENTITY_CHANGE_STATE);
        heard.push_back(static_cast<EntChangeStateEvent&>(event).entity);
    });
    const Entity e = world.CreateEntity();
    world.AddComponent(e, TransformComponent{});
    world.RemoveComponent<TransformComponent>(e);
    // Leave the process-wide dispatcher as the other tests expect it.
    dispatcher.ClearListeners();
    world.Systems().InitAll();
    EXPECT_EQ(heard, std::vector<Entity>{e});
}

// A handle resolves to its entity while it lives, and to NO_ENTITY once it is destroyed, also
// after its id has been handed to a new entity.
TEST_F(WorldChangeTest, AHandleToADestroyedEntityStaysStaleWhenItsIdIsReused) {
    const Entity first = world.CreateEntity();
    const EntityHandle handle = world.HandleOf(first);
    EXPECT_EQ(world.Resolve(handle), first);
    world.DestroyAllEntities();
    EXPECT_EQ(world.Resolve(handle), NO_ENTITY);
    world.ResetEntityIds();
    const Entity reused = world.CreateEntity();
    ASSERT_EQ(reused, first) << "the id comes back after a reset";
    EXPECT_EQ(world.Resolve(handle), NO_ENTITY);
    EXPECT_EQ(world.Resolve(world.HandleOf(reused)), reused);
    EXPECT_EQ(world.Resolve(EntityHandle{}), NO_ENTITY);
}
