// Box collision scenarios through the real physics and collision steps.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestSupport.h"

namespace Vantor::Testing {
namespace {

// Runs small scenes of a few boxes and checks the contact events, pushes and velocities that come
// out. A test starts from the reset world that SetUp leaves, builds its boxes with MakeBox,
// advances with Step or with the collision system's Update alone, then reads the recorder and the
// components. Tests that loop over cases call SetUp again at the top of each round, so the
// contacts and records of one case do not reach the next.
class BoxCollision : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the recorder is installed in, and the system fetched from,
        // the world the test will use. The clear matters when a test calls SetUp itself, because
        // the recorder then still holds the previous case's records.
        ResetPhysicsWorld();
        recorder.records.clear();
        recorder.Install();
        collision = World().GetSystem<BoxCollisionSystem>();
    }

    // Switches off gravity and damping so only the collision step moves bodies.
    void Weightless() {
        // Call this after the boxes are made: the loop reaches only entities already in the
        // physics system, so a box added later keeps its own damping. Velocities are left alone,
        // so a box made with one still travels.
        World().GetSystem<PhysicsSystem>()->gravityEnabled = false;
        for (Entity e : World().GetSystem<PhysicsSystem>()->entities) BodyOf(e).damping = 1.f;
    }

    ContactRecorder recorder;
    std::shared_ptr<BoxCollisionSystem> collision;
};

constexpr std::int32_t COLLISION = CAT_COLLISION;
constexpr std::int32_t TRIGGERED = CAT_TRIGGER;

// The floor's top is at y 5 and the box's bottom at 35, so the box has 30 units to fall before the
// first contact.
TEST_F(BoxCollision, AFallingBoxLandsOnAStaticBoxAndRestsThere) {
    const Entity floor = MakeBox({.position = {0, 0}, .scale = {100, 10}, .isStatic = true});
    const Entity box = MakeBox({.position = {0, 40}, .scale = {10, 10}});

    int landingStep = -1;
    // Ends with the step that brings the first records, so the list compared below holds the
    // events of one step. If nothing lands within 240 steps, landingStep stays -1.
    for (int step = 0; step < 240 && landingStep < 0; ++step) {
        Step();
        if (!recorder.records.empty()) landingStep = step;
    }
    ASSERT_GE(landingStep, 0);
    // Both sides hear Enter, the floor first (it comes first), each with its own record first.
    const std::vector<ContactRecord> enter = {
        {LOGIC_SYSTEM, EV_COLLISION_ENTER, COLLISION, floor, box},
        {PLAYER_CONTROLLER_SYSTEM, EV_COLLISION_ENTER, COLLISION, floor, box},
        {LOGIC_SYSTEM, EV_COLLISION_ENTER, COLLISION, box, floor},
        {PLAYER_CONTROLLER_SYSTEM, EV_COLLISION_ENTER, COLLISION, box, floor},
    };
    EXPECT_EQ(recorder.records, enter);

    // Without this clear the landing's Enter would still be counted, and the zero expected after
    // the resting phase would fail.
    recorder.records.clear();
    float lastHeight = 0.f;
    for (int step = 0; step < 300; ++step) {
        Step();
        lastHeight = TransformOf(box).position.y;
    }
    // One Stay per side and step. A box that jittered out of contact while resting would lose a
    // Stay and add an Exit and an Enter.
    EXPECT_EQ(recorder.Count(box, EV_COLLISION_STAY, COLLISION), 300);
    EXPECT_EQ(recorder.Count(floor, EV_COLLISION_STAY, COLLISION), 300);
    EXPECT_EQ(recorder.Count(box, EV_COLLISION_EXIT, COLLISION), 0);
    EXPECT_EQ(recorder.Count(box, EV_COLLISION_ENTER, COLLISION), 0);
    // At rest: on the floor's top (y 5) give or take the sinking the correction allows, and still.
    EXPECT_GT(lastHeight, 8.f);
    // Half heights of 5 and 5 put the box's centre at 10 when the two just touch.
    EXPECT_LT(lastHeight, 10.01f);
    Step();
    EXPECT_NEAR(TransformOf(box).position.y, lastHeight, 0.01f);
    EXPECT_EQ(TransformOf(floor).position, glm::vec2(0, 0));
    EXPECT_TRUE(BoxOf(box).collided);
}

// Centres 8 apart with half widths of 5 overlap by 2 in x, in every case. Only the solid pair is
// pushed apart; a trigger on either side leaves both in place, and a sleeping box silences its
// awake partner too.
TEST_F(BoxCollision, EachSideGetsTheKindOfItsOwnState) {
    struct Case {
        ColliderState a, b;
        std::int32_t categoryA, categoryB;  // 0: no event
        bool pushed;
    };
    const Case cases[] = {
        {AWAKE, AWAKE, COLLISION, COLLISION, true},
        {AWAKE, TRIGGER, COLLISION, TRIGGERED, false},
        {TRIGGER, AWAKE, TRIGGERED, COLLISION, false},
        {TRIGGER, TRIGGER, TRIGGERED, TRIGGERED, false},
        {AWAKE, ASLEEP, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        const Entity a = MakeBox({.position = {0, 0}, .scale = {10, 10}, .state = c.a});
        const Entity b = MakeBox({.position = {8, 0}, .scale = {10, 10}, .state = c.b});
        Weightless();
        Step();
        // Compared exactly, so even the smallest push counts as movement.
        const bool moved = TransformOf(a).position != glm::vec2(0, 0) || TransformOf(b).position != glm::vec2(8, 0);
        EXPECT_EQ(moved, c.pushed) << c.a << " " << c.b;
        // A solid side's Enter is recorded for two listeners, yet 1 is expected, so Count must not
        // add up the records of both.
        EXPECT_EQ(recorder.Count(a, EV_COLLISION_ENTER, c.categoryA), c.categoryA ? 1 : 0);
        EXPECT_EQ(recorder.Count(b, EV_COLLISION_ENTER, c.categoryB), c.categoryB ? 1 : 0);
        // Only solid sides reach the player controller.
        int playerHeard = 0;
        for (const auto& r : recorder.records) playerHeard += r.listener == PLAYER_CONTROLLER_SYSTEM;
        // Each comparison adds 0 or 1: two solid sides give 2, a solid side and a trigger 1, two
        // triggers 0.
        EXPECT_EQ(playerHeard, (c.categoryA == COLLISION) + (c.categoryB == COLLISION));

        // Apart again: each side's Exit, by its own kind again.
        recorder.records.clear();
        // This puts b's left edge at 25, far beyond a's right edge near 5.
        TransformOf(b).position = {30, 0};
        Step();
        EXPECT_EQ(recorder.Count(a, EV_COLLISION_EXIT, c.categoryA), c.categoryA ? 1 : 0);
        EXPECT_EQ(recorder.Count(b, EV_COLLISION_EXIT, c.categoryB), c.categoryB ? 1 : 0);
        EXPECT_FALSE(BoxOf(b).collided);
    }
}

// The boxes overlap by 5 in both rounds. The controlled character brings the pair its events, but
// neither static box may be moved by them.
TEST_F(BoxCollision, TwoStaticBoxesMeetOnlyWhenOneIsTheControlledCharacter) {
    for (bool controlled : {false, true}) {
        SetUp();
        const Entity a = MakeBox({.position = {0, 0}, .scale = {10, 10}, .isStatic = true});
        const Entity b = MakeBox({.position = {5, 0}, .scale = {10, 10}, .isStatic = true});
        if (controlled) ControlledCharacter::Instance().entity = b;
        Step();
        EXPECT_EQ(recorder.Count(a, EV_COLLISION_ENTER, COLLISION), controlled ? 1 : 0);
        EXPECT_EQ(recorder.Count(b, EV_COLLISION_ENTER, COLLISION), controlled ? 1 : 0);
        EXPECT_EQ(TransformOf(a).position, glm::vec2(0, 0));
        EXPECT_EQ(TransformOf(b).position, glm::vec2(5, 0));
    }
}

// Equal masses share their momentum: (600 - 120) / 2 = 240. Seen the other way, the closing speed
// of 720 is split in half, so a loses 360 and b gains 360.
TEST_F(BoxCollision, EqualBoxesWithoutBouncinessEndWithEqualNormalVelocities) {
    const Entity a = MakeBox({.position = {-20, 0}, .scale = {10, 10}, .velocity = {600, 0}, .bounciness = 0});
    const Entity b = MakeBox({.position = {20, 0}, .scale = {10, 10}, .velocity = {-120, 0}, .bounciness = 0});
    Weightless();
    // Stops at the first contact, so the velocities are read right after the step that resolved
    // it.
    for (int step = 0; step < 60 && recorder.records.empty(); ++step) Step();
    ASSERT_FALSE(recorder.records.empty());
    EXPECT_FLOAT_EQ(BodyOf(a).velocity.x, BodyOf(b).velocity.x);
    EXPECT_FLOAT_EQ(BodyOf(a).velocity.x, 240.f);
}

TEST_F(BoxCollision, ContactCorrectionAndNormalSeenFromTheFirstBox) {
    struct Case {
        float penetration;
        float push;
    };
    // One update corrects a fifth of the depth beyond 0.01. Depth 1 gives 0.2 * 0.99 = 0.198 and
    // lifts the box from 9 to 9.198; depth 0.005 is within the allowance and gives no push.
    for (const Case& c : {Case{1.f, 0.2f * (1.f - 0.01f)}, Case{0.005f, 0.f}}) {
        SetUp();
        MakeBox({.position = {0, 0}, .scale = {100, 10}, .isStatic = true});
        const Entity box = MakeBox({.position = {0, 10 - c.penetration}, .scale = {10, 10}});
        const float start = TransformOf(box).position.y;
        // Update is called alone instead of Step, so gravity cannot shift the box between the two
        // readings.
        collision->Update();
        // The normal (0, 1) points from the floor to the box: the box goes up, the floor stays.
        EXPECT_NEAR(TransformOf(box).position.y - start, c.push, 1e-5f);
        EXPECT_EQ(TransformOf(box).position.x, 0.f);
    }
}

TEST_F(BoxCollision, ABoxThatLeavesWhileTouchingIsDroppedWithoutExit) {
    enum class Leave { Destroyed, LostBox, LostBody };
    for (Leave leave : {Leave::Destroyed, Leave::LostBox, Leave::LostBody}) {
        SetUp();
        const Entity a = MakeBox({.position = {0, 0}, .scale = {10, 10}});
        const Entity b = MakeBox({.position = {5, 0}, .scale = {10, 10}});
        MakeBox({.position = {500, 0}, .scale = {10, 10}});  // keeps a tested pair, so the exit scan runs
        Weightless();
        Step();
        // Without an Enter first, the silence after b leaves would prove nothing.
        ASSERT_EQ(recorder.Count(a, EV_COLLISION_ENTER, COLLISION), 1);
        switch (leave) {
            case Leave::Destroyed:
                World().QueueEntityDeletion(b);
                World().ProcessEntityDeletions();
                break;
            case Leave::LostBox: World().RemoveComponent<BoxCollider2DComponent>(b); break;
            case Leave::LostBody: World().RemoveComponent<RigidbodyComponent>(b); break;
        }
        recorder.records.clear();
        Step();
        EXPECT_TRUE(recorder.records.empty());
        EXPECT_TRUE(CollisionManager::Instance().contactPairs.empty());
    }
}

// Ids restart at 0 on a level load; a contact of the old level must not pass for one of the
// new entities that got the same ids.
TEST_F(BoxCollision, ContactsOfAnEarlierHolderOfTheIdsDoNotCarryOver) {
    MakeBox({.position = {0, 0}, .scale = {10, 10}});
    MakeBox({.position = {5, 0}, .scale = {10, 10}});
    Weightless();
    Step();
    // Two sides with two listeners each make 4 records, which shows that the old level really had
    // a contact.
    ASSERT_EQ(recorder.records.size(), 4u);

    World().DestroyAllEntities();
    World().ResetEntityIds();
    const Entity a = MakeBox({.position = {0, 0}, .scale = {10, 10}});
    const Entity b = MakeBox({.position = {5, 0}, .scale = {10, 10}});
    // Needed again for each new set of boxes, since the damping sits on the bodies.
    Weightless();
    recorder.records.clear();
    Step();
    // A contact carried over with the ids would turn this first touch into a Stay and leave the
    // Enter count at 0.
    EXPECT_EQ(recorder.Count(a, EV_COLLISION_ENTER, COLLISION), 1);
    EXPECT_EQ(recorder.Count(b, EV_COLLISION_ENTER, COLLISION), 1);

    // Apart in the new level: no Exit for a contact the new entities never had.
    World().DestroyAllEntities();
    World().ResetEntityIds();
    MakeBox({.position = {0, 0}, .scale = {10, 10}});
    MakeBox({.position = {50, 0}, .scale = {10, 10}});
    Weightless();
    recorder.records.clear();
    Step();
    EXPECT_TRUE(recorder.records.empty());
}

TEST_F(BoxCollision, LightBoxesThatDoNotAcceptLightNeverTouch) {
    for (bool acceptsLight : {false, true}) {
        SetUp();
        const Entity a = MakeBox({.position = {0, 0}, .scale = {10, 10}});
        const Entity b = MakeBox({.position = {5, 0}, .scale = {10, 10}});
        for (Entity e : {a, b}) {
            ColliderOf(e).SetLayer("Light");
            // Index 1 is the Light layer, the one both boxes are on, so this decides whether they
            // accept each other.
            ColliderOf(e).SetCollidesWith(1, acceptsLight);
        }
        Weightless();
        for (int step = 0; step < 5; ++step) Step();
        EXPECT_EQ(recorder.records.empty(), !acceptsLight);
        EXPECT_EQ(TransformOf(a).position != glm::vec2(0, 0), acceptsLight);
    }
}

}  // namespace
}  // namespace Vantor::Testing
