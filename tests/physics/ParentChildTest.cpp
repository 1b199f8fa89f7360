// Parent-child transforms: attaching, following, refusing cycles, the zero-scale rule, the
// riding character's facing, detaching, and the events that refresh children.
#include <gtest/gtest.h>

#include "engine/core/ControlledCharacter.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/physics/ChildComponent.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Vantor::Testing {
namespace {

// Builds small trees of bare transform entities, links them through the parent-child system and
// compares the resulting world transforms with hand-worked numbers. A link lives in two places
// that must agree: a ChildComponent on the child holding its local offset, scale and depth, and
// hierarchy records holding the parent and the list of children. Attaching derives the local
// values from the two world transforms; a later Update turns them back into world values from
// wherever the parent is by then. Moving a parent therefore shows on its child after Update, not
// at the assignment.
class ParentChild : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPhysicsWorld();
        system = World().GetSystem<ParentChildSystem>();
    }

    Entity MakeNode(glm::vec2 position, glm::vec2 scale = {1, 1}, std::int32_t z = 0) {
        const Entity e = World().CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = scale;
        transform.z = z;
        World().AddComponent(e, transform);
        return e;
    }
    // Returns a reference so that tests can change link flags in place. The tests here call it for
    // entities that already have a parent.
    ChildComponent& LinkOf(Entity e) { return World().GetComponent<ChildComponent>(e); }
    // Also a reference, which lets the last test write child lists directly.
    HierarchyInfo& InfoOf(Entity e) { return World().GetHierarchyInfo(e); }

    std::shared_ptr<ParentChildSystem> system;
};

TEST_F(ParentChild, AChildKeepsItsOffsetAndFollowsItsParent) {
    const Entity parent = MakeNode({2, 2}, {2, 4}, 3);
    const Entity child = MakeNode({10, 5}, {4, 2}, 5);
    // The parent comes first and the child second. Position and depth are stored as differences,
    // (10,5) - (2,2) = (8,3) and 5 - 3 = 2, and scale as a ratio, 4/2 = 2 and 2/4 = 0.5. The
    // offset is not divided by the parent's scale.
    system->SetParent(parent, child);
    EXPECT_EQ(LinkOf(child).localPosition, glm::vec2(8, 3));
    EXPECT_EQ(LinkOf(child).localDepth, 2);
    EXPECT_EQ(LinkOf(child).localScale, glm::vec2(2, 0.5f));
    EXPECT_EQ(TransformOf(child).position, glm::vec2(10, 5));
    EXPECT_EQ(InfoOf(child).parent, parent);
    EXPECT_EQ(InfoOf(parent).children, std::vector<Entity>{child});

    TransformOf(parent).position += glm::vec2(1, 0);
    TransformOf(parent).scale = {3, 4};
    TransformOf(parent).z = 10;
    // Recombines the stored values with the new parent: (3,2) + (8,3) = (11,5), (3 x 2, 4 x 0.5) =
    // (6,2) and 10 + 2 = 12. The offset stays (8,3) although the parent grew wider.
    system->Update();
    EXPECT_EQ(TransformOf(child).position, glm::vec2(11, 5));
    EXPECT_EQ(TransformOf(child).scale, glm::vec2(6, 2));
    EXPECT_EQ(TransformOf(child).z, 12);
}

TEST_F(ParentChild, CyclesSelfAndDeepChainsAreRefused) {
    const Entity grandparent = MakeNode({0, 0});
    const Entity parent = MakeNode({1, 0});
    const Entity child = MakeNode({2, 0});
    system->SetParent(grandparent, parent);
    system->SetParent(parent, child);
    EXPECT_FALSE(system->CanSetParent(child, grandparent));
    // A refused call must change neither side: no link on the would-be child and no entry in the
    // would-be parent's list.
    system->SetParent(child, grandparent);
    EXPECT_FALSE(World().HasComponent<ChildComponent>(grandparent));
    EXPECT_EQ(InfoOf(grandparent).parent, NO_ENTITY);
    EXPECT_TRUE(InfoOf(child).children.empty());

    EXPECT_FALSE(system->CanSetParent(child, child));
    EXPECT_FALSE(system->CanSetParent(child, NO_ENTITY));
    EXPECT_FALSE(system->CanSetParent(NO_ENTITY, child));

    // A chain of 11 ancestors is the deepest a child may get.
    std::vector<Entity> chain{MakeNode({0, 0})};
    // Builds 12 nodes in a line, each the child of the one before, so chain[11] has 11 ancestors.
    // A child under it would have 12 and is refused, while one under chain[10] would have 11 and
    // is allowed.
    while (chain.size() < 12) {
        chain.push_back(MakeNode({0, 0}));
        system->SetParent(chain[chain.size() - 2], chain.back());
    }
    EXPECT_EQ(InfoOf(chain[11]).parent, chain[10]);
    EXPECT_FALSE(system->CanSetParent(chain[11], MakeNode({0, 0})));
    EXPECT_TRUE(system->CanSetParent(chain[10], MakeNode({0, 0})));
}

TEST_F(ParentChild, AScaleOfZeroBecomesOne) {
    const Entity parent = MakeNode({0, 0}, {2, 2});
    const Entity child = MakeNode({1, 1}, {0, 3});
    system->SetParent(parent, child);
    // The zero is already replaced on attaching, before an Update runs. The y scale is untouched:
    // 3/2 = 1.5 locally, and 2 x 1.5 = 3 again.
    EXPECT_EQ(TransformOf(child).scale, glm::vec2(1, 3));
    system->Update();
    EXPECT_EQ(TransformOf(child).scale, glm::vec2(1, 3));  // parent 2 x local 0 gives 0, made 1
}

TEST_F(ParentChild, TheRidingCharacterKeepsItsSizeAndFacesLikeItsMount) {
    const Entity mount = MakeNode({0, 0}, {-50, 20});
    const Entity rider = MakeNode({0, 30}, {10, 10});
    ControlledCharacter::Instance().entity = rider;
    auto graphics = World().GetSystem<GraphicsSystem>();
    // Starts facing the opposite way to the mount, whose x scale is negative, so the -1 checked
    // below has to come from the link.
    ControlledCharacter::Instance().facing = 1.f;
    system->SetParent(mount, rider);
    TransformOf(mount).position = {5, 0};
    system->Update();
    EXPECT_EQ(TransformOf(rider).position, glm::vec2(5, 30));
    // An ordinary child would be rescaled by its parent; the controlled character keeps (10,10)
    // and takes just the sign of the mount's x scale as its facing.
    EXPECT_EQ(TransformOf(rider).scale, glm::vec2(10, 10));
    EXPECT_EQ(ControlledCharacter::Instance().facing, -1.f);
    TransformOf(mount).scale.x = 50;
    system->Update();
    EXPECT_EQ(ControlledCharacter::Instance().facing, 1.f);
}

TEST_F(ParentChild, DetachingLeavesTheChildWhereItStands) {
    const Entity parent = MakeNode({0, 0});
    const Entity child = MakeNode({4, 4});
    ParentSetEvent attach(parent, child);
    system->Receive(attach);
    // Moves the child to (1,1) + (4,4) = (5,5) before detaching. Had the link survived, the later
    // move to (9,9) would put it at (13,13).
    TransformOf(parent).position = {1, 1};
    system->Update();
    ParentResetEvent detach(child);
    system->Receive(detach);
    EXPECT_FALSE(World().HasComponent<ChildComponent>(child));
    EXPECT_EQ(InfoOf(child).parent, NO_ENTITY);
    EXPECT_TRUE(InfoOf(parent).children.empty());
    TransformOf(parent).position = {9, 9};
    system->Update();
    EXPECT_EQ(TransformOf(child).position, glm::vec2(5, 5));
}

TEST_F(ParentChild, DescendantsAreCollectedListByListAndRefreshedByEvents) {
    const Entity a = MakeNode({0, 0});
    const Entity b = MakeNode({1, 0}), c = MakeNode({2, 0}), d = MakeNode({3, 0}), e = MakeNode({4, 0}),
                 f = MakeNode({5, 0});
    system->SetParent(a, b);
    system->SetParent(a, c);
    system->SetParent(b, d);
    system->SetParent(c, e);
    system->SetParent(d, f);
    // The whole child list of a node is added first, then each child is walked in turn: b and c,
    // then d and f below b, then e below c. Breadth-first order would end in e, f instead.
    EXPECT_EQ(system->CollectDescendants(a), (std::vector<Entity>{b, c, d, f, e}));

    // Children that do not follow move only when their parent says it moved.
    for (Entity x : {b, c, d, e, f}) LinkOf(x).followParent = false;
    TransformOf(a).position = {100, 0};
    system->Update();
    EXPECT_EQ(TransformOf(b).position, glm::vec2(1, 0));
    // One event for the root reaches all levels below it. With local offsets of 1, 2 and 2 along
    // b, d and f, the last lands at 100 + 1 + 2 + 2 = 105.
    ParentTransformEvent moved(a);
    system->Receive(moved);
    system->Update();
    EXPECT_EQ(TransformOf(b).position, glm::vec2(101, 0));
    EXPECT_EQ(TransformOf(f).position, glm::vec2(105, 0));
    EXPECT_FALSE(LinkOf(f).isDirty);

    // A child told it was moved by hand takes its new offset from the world.
    TransformOf(e).position = {50, 50};
    ChildTransformEvent handMoved(e, false);
    system->Receive(handMoved);
    system->Update();
    // c stands at (102,0) by now, so the new offset is (-52,50); the old one was (2,0).
    EXPECT_EQ(LinkOf(e).localPosition, glm::vec2(50, 50) - TransformOf(c).position);
}

TEST_F(ParentChild, CyclicHierarchyRecordsDoNotHangTheWalk) {
    const Entity a = MakeNode({0, 0});
    const Entity b = MakeNode({0, 0});
    World().AddComponent(a, ChildComponent{});
    World().AddComponent(b, ChildComponent{});
    // Written by hand because SetParent refuses to build a loop. The walk must stop at the entity
    // it started from and leave it out of the result.
    InfoOf(a).children = {b};
    InfoOf(b).children = {a};
    EXPECT_EQ(system->CollectDescendants(a), std::vector<Entity>{b});
}

}  // namespace
}  // namespace Vantor::Testing
