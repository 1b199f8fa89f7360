// The physics step: forces and their ageing, gravity, damping, time scale, the player's
// drive and brake, the teleport push and the force listing.
#include <gtest/gtest.h>

#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logging.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Vantor::Testing {
namespace {

// Runs the physics system alone, without the collision system, and checks velocities and positions
// against values worked out from the fixed step of 1/60 second. Forces go through the shared
// ForceManager list, which the step reads, ages and empties; the tests look into that list to see
// what is still waiting. Fixture set-up resets the shared state first, and bodies without gravity
// or damping leave force as the sole cause of a change in speed.
class PhysicsStep : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPhysicsWorld();
        physics = World().GetSystem<PhysicsSystem>();
    }

    // A free body: no gravity, no damping, unit mass.
    Entity MakeFreeBody(glm::vec2 velocity = {0, 0}) {
        const Entity e = MakeBox({.velocity = velocity});
        BodyOf(e).gravityScale = 0.f;
        // Damping is the share of speed kept, so 1 means no loss and 0 would not.
        BodyOf(e).damping = 1.f;
        return e;
    }

    std::shared_ptr<PhysicsSystem> physics;
};

TEST_F(PhysicsStep, GravityIsSetByInitAndPullsDynamicBodiesOnly) {
    EXPECT_EQ(physics->gravity, glm::vec2(0.f, -1250.f));
    const Entity falling = MakeBox({.position = {0, 100}});
    const Entity fixed = MakeBox({.position = {50, 100}, .isStatic = true});
    BodyOf(falling).damping = 1.f;
    // The fixed body gets a force as well as gravity, so the checks below show that it ignores
    // both.
    ForceManager::Instance().AddForce(fixed, {500.f, 500.f});
    physics->Update();
    EXPECT_FLOAT_EQ(BodyOf(falling).velocity.y, -1250.f / 60.f);
    // Velocity is updated before position, so the first step already moves the body by 1250/3600,
    // about 0.35. Using the old velocity would leave it at 100.
    EXPECT_FLOAT_EQ(TransformOf(falling).position.y, 100.f - 1250.f / 3600.f);
    EXPECT_EQ(TransformOf(fixed).position, glm::vec2(50, 100));
    EXPECT_EQ(BodyOf(fixed).velocity, glm::vec2(0, 0));

    physics->gravityEnabled = false;
    const float before = BodyOf(falling).velocity.y;
    physics->Update();
    EXPECT_FLOAT_EQ(BodyOf(falling).velocity.y, before);
}

TEST_F(PhysicsStep, DampingIsTheFractionOfSpeedKeptPerSecondOfGameTime) {
    const Entity half = MakeFreeBody({100, 0});
    BodyOf(half).damping = 0.5f;
    const Entity kept = MakeFreeBody({100, 0});
    for (int step = 0; step < 60; ++step) physics->Update();
    // Half the speed per second means a factor of about 0.9885 per step, the 60th root of 0.5.
    // Rounding builds up over the steps, hence the tolerance.
    EXPECT_NEAR(BodyOf(half).velocity.x, 50.f, 0.01f);
    EXPECT_FLOAT_EQ(BodyOf(kept).velocity.x, 100.f);

    // At half speed a second of game time takes 120 steps.
    appState.timeScale = 0.5f;
    // Starts from the 50 left by the first loop and halves it once more. If damping ignored the
    // time scale, 120 steps would leave 12.5.
    for (int step = 0; step < 120; ++step) physics->Update();
    EXPECT_NEAR(BodyOf(half).velocity.x, 25.f, 0.01f);
}

TEST_F(PhysicsStep, AForceAddedOnceActsInExactlyTwoSteps) {
    for (float timeScale : {1.f, 0.25f}) {
        ResetPhysicsWorld();
        appState.timeScale = timeScale;
        const Entity e = MakeFreeBody();
        ForceManager::Instance().AddForce(e, {60.f, 0.f});
        // The push shrinks with the time scale, 1 at full speed and 0.25 at quarter speed, but the
        // number of steps it lasts does not: ageing uses the unscaled step.
        const float kick = 60.f * FIXED_DT * timeScale;
        physics->Update();
        EXPECT_FLOAT_EQ(BodyOf(e).velocity.x, kick);
        EXPECT_EQ(ForceManager::Instance().forces.size(), 1u);
        // Age counts down. A new force starts at its lifetime of 1/60, reaches 0 after the first
        // step, still acts in the second and is then removed.
        EXPECT_FLOAT_EQ(ForceManager::Instance().forces[0].age, 0.f);
        physics->Update();
        EXPECT_FLOAT_EQ(BodyOf(e).velocity.x, 2 * kick);
        EXPECT_TRUE(ForceManager::Instance().forces.empty());
        physics->Update();
        EXPECT_FLOAT_EQ(BodyOf(e).velocity.x, 2 * kick);
        // The body's summed force must end each step at zero, or old pushes would be counted
        // again.
        EXPECT_EQ(BodyOf(e).force, glm::vec2(0, 0));
    }
}

TEST_F(PhysicsStep, PlayerDriveIsAddedOncePerStepOfTheFrameAndTheBrakeActsOnceLater) {
    const Entity player = MakeFreeBody({20, 0});
    PlayerControllerComponent controller;
    controller.movementSpeed = 100.f;
    controller.movementForceMultiplier = 10.f;
    controller.moveState = MoveState::Right;
    World().AddComponent(player, controller);
    ControlledCharacter::Instance().entity = player;
    // Two steps in the frame make a single Update queue the drive twice.
    appState.frameSteps = 2;

    physics->Update();
    // Two entries of (100 - 20) x 10, both applied this step and both still alive.
    ASSERT_EQ(ForceManager::Instance().forces.size(), 2u);
    EXPECT_FLOAT_EQ(ForceManager::Instance().forces[0].force.x, 800.f);
    EXPECT_FLOAT_EQ(BodyOf(player).velocity.x, 20.f + 1600.f / 60.f);

    // The drive entries have one more step to live and would otherwise mix with the brake measured
    // next.
    ForceManager::Instance().Clear();
    World().GetComponent<PlayerControllerComponent>(player).moveState = MoveState::None;
    const float speed = BodyOf(player).velocity.x;
    // The brake is queued after this step's forces have been applied, yet is aged in the same
    // step. That uses up half its life, so it acts once where an ordinary force acts twice. From a
    // speed of about 46.67 it is -466.7, which takes off about 7.78 in the following step.
    physics->Update();
    EXPECT_FLOAT_EQ(BodyOf(player).velocity.x, speed);  // the brake waits for the next step
    ASSERT_EQ(ForceManager::Instance().forces.size(), 1u);
    EXPECT_FLOAT_EQ(ForceManager::Instance().forces[0].force.x, -speed * 10.f);
    physics->Update();
    EXPECT_FLOAT_EQ(BodyOf(player).velocity.x, speed - speed * 10.f / 60.f);
    // The brake queued in the previous step has expired; only this step's brake waits.
    EXPECT_EQ(ForceManager::Instance().forces.size(), 1u);
}

TEST_F(PhysicsStep, TeleportMovesCancelsForcesAndPushesTowardsTheTarget) {
    const Entity e = MakeFreeBody({30, 40});
    ForceManager::Instance().AddForce(e, {5.f, 5.f});
    EntTeleportEvent jump(e, {3.f, 4.f});
    physics->Receive(jump);
    EXPECT_EQ(TransformOf(e).position, glm::vec2(3, 4));
    EXPECT_EQ(BodyOf(e).velocity, glm::vec2(0, 0));
    ASSERT_EQ(ForceManager::Instance().forces.size(), 2u);
    // Cancelled forces are switched off but stay in the list, so the push is the second entry.
    EXPECT_FALSE(ForceManager::Instance().forces[0].isActive);
    // The move from (0,0) to (3,4) has length 5, giving the direction (0.6, 0.8) times a push of
    // 11000.
    EXPECT_FLOAT_EQ(ForceManager::Instance().forces[1].force.x, 0.6f * 11000.f);
    EXPECT_FLOAT_EQ(ForceManager::Instance().forces[1].force.y, 0.8f * 11000.f);

    // Onto its own position: at rest, with a zero push.
    ForceManager::Instance().Clear();
    // The distance is zero here, so there is no direction to normalise. A division by that length
    // would give NaN, which would spread into the position and fail the last check.
    EntTeleportEvent stay(e, {3.f, 4.f});
    physics->Receive(stay);
    ASSERT_EQ(ForceManager::Instance().forces.size(), 1u);
    EXPECT_EQ(ForceManager::Instance().forces[0].force, glm::vec2(0, 0));
    physics->Update();
    EXPECT_EQ(TransformOf(e).position, glm::vec2(3, 4));
}

TEST_F(PhysicsStep, RightButtonPrintsTheForceListOnlyWhenDebugLinesShow) {
    KeyTriggeredEvent click(KEY_RMB);
    // Entities 5 and 3 are not created in this test; the listing works from the force records.
    ForceManager::Instance().AddForce(5, {1.f, 0.f});
    ::testing::internal::CaptureStdout();
    physics->Receive(click);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the default threshold hides the listing";
    ForceManager::Instance().forces.clear();

    SetLogThreshold(LogLevel::Debug);
    ::testing::internal::CaptureStdout();
    physics->Receive(click);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Size: 0\n");

    ForceManager::Instance().AddForce(3, {1.5f, -2.f});
    // A switched-off force is still listed, and its age equals its lifetime because no step has
    // run.
    ForceManager::Instance().forces[0].isActive = false;
    ::testing::internal::CaptureStdout();
    physics->Receive(click);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Size: 1\nEntity: 3 Force: (1.5,-2) Age: 0.0166667 Lifetime: 0.0166667 Is active: false\n"
              "=========================================\n");

    KeyTriggeredEvent otherKey(KEY_LMB);
    ::testing::internal::CaptureStdout();
    physics->Receive(otherKey);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The threshold is global, so it is put back for the tests that follow.
    SetLogThreshold(LogLevel::Info);
}

}  // namespace
}  // namespace Vantor::Testing
