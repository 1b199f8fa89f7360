/*
 * Drives the camera system and checks what it leaves in the shared CameraState: easing after a
 * target, choosing the target, shaking, and the editor's pan, zoom and centring keys. Tests of the
 * easing and the shake place bare targets and call the system's update directly, so that one call
 * is one fixed step. The two tests that load Level 3 run whole frames, so that physics, input and
 * projection take part. Other key tests send events straight to the camera system after writing
 * the editor flag, focus or cursor into shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>
#include <vector>

#include "CameraSoulsTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/ViewArea.h"
#include "game/CameraComponent.h"
#include "platform/ScriptedInput.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

class CameraSystemTest : public CameraSoulsTest {
protected:
    Entity MakeTarget(glm::vec2 position, bool active = true, glm::vec2 offset = {0.f, 0.f}) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        world.AddComponent(entity, transform);
        CameraComponent target;
        target.cameraActive = active;
        target.offset = offset;
        world.AddComponent(entity, target);
        return entity;
    }

    // The event goes round the input manager, so the key acts within this call and no frame runs
    // that could overwrite the state a test has set.
    void PressKey(int key) {
        KeyPressEvent press(key, 1);
        SendEvent(press, {CAMERA_SYSTEM});
    }
};

TEST_F(CameraSystemTest, OneStepEasesTowardsTheTargetInsideTheBounds) {
    struct Case {
        glm::vec2 target;
        glm::vec2 offset;
        glm::vec2 expected;  // camera position after one step from (0, 0)
    };
    const float h = FIXED_DT;
    // A step covers distance x 1.6 x h, with the vertical part multiplied by 3 going down and by
    // 0.75 going up. In the far case the target is held to 1600 on both axes before the offset of
    // 30 is added, so x aims at 1630 and moves about 43.5 units, while y moves 128 down.
    const std::vector<Case> cases = {
        {{2.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},                // inside the dead zone
        {{2.5f, -2.5f}, {0.f, 0.f}, {0.f, 0.f}},             // on its edge
        {{0.f, -100.f}, {0.f, 0.f}, {0.f, -100.f * 1.6f * 3.f * h}},  // falling: 8 units
        {{0.f, 100.f}, {0.f, 0.f}, {0.f, 100.f * 1.6f * 0.75f * h}},  // rising: 2 units
        {{10.9f, 0.f}, {0.f, 0.f}, {10.f * 1.6f * h, 0.f}},  // the fraction is dropped
        {{-10.9f, 0.f}, {0.f, 0.f}, {-10.f * 1.6f * h, 0.f}},
        {{5000.f, -5000.f}, {30.f, 0.f}, {1630.f * 1.6f * h, -1600.f * 1.6f * 3.f * h}},  // clamped, then offset
        {{0.f, 0.f}, {0.f, 40.f}, {0.f, 40.f * 1.6f * 0.75f * h}},  // the offset alone
    };
    for (const Case& c : cases) {
        // A target kept from the previous case would have the smaller id and be followed in place
        // of the new one.
        world.DestroyAllEntities();
        world.ResetEntityIds();
        view.position = {0.f, 0.f};
        view.depth = 7;
        MakeTarget(c.target, true, c.offset);
        camera->Update();
        EXPECT_NEAR(view.position.x, c.expected.x, 1e-4f) << c.target.x << ", " << c.target.y;
        EXPECT_NEAR(view.position.y, c.expected.y, 1e-4f) << c.target.x << ", " << c.target.y;
        EXPECT_EQ(view.depth, 7);  // following never touches the depth
    }
}

// The inactive target and the last one lie to the left, the middle one to the right. A positive x
// after one step therefore shows that entity 1 was followed and not either of the others.
TEST_F(CameraSystemTest, TheSmallestActiveCameraEntityIsFollowed) {
    MakeTarget({-500.f, 0.f}, false);             // 0: not active
    const Entity first = MakeTarget({300.f, 0.f});  // 1
    MakeTarget({-300.f, 0.f});                    // 2
    EXPECT_EQ(camera->FindTarget(), first);
    camera->Update();
    EXPECT_GT(view.position.x, 0.f);

    world.GetComponent<CameraComponent>(first).cameraActive = false;
    EXPECT_EQ(camera->FindTarget(), 2);
    world.GetComponent<CameraComponent>(2).cameraActive = false;
    EXPECT_EQ(camera->FindTarget(), NO_ENTITY);
    const glm::vec2 before = view.position;
    camera->Update();
    EXPECT_EQ(view.position, before);
}

TEST_F(CameraSystemTest, FollowsOnlyWhilePlayingAndNotInEditorCameraMode) {
    MakeTarget({400.f, 0.f});
    SystemManager& systems = world.Systems();
    const std::vector<std::tuple<bool, bool, bool, bool>> cases = {
        // running, paused, editor camera, follows
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const auto& [running, paused, editorCamera, follows] : cases) {
        view.position = {0.f, 0.f};
        systems.Mode().Stop();
        if (running) systems.Mode().Run();
        if (paused) systems.Mode().Pause();
        camera->editorCameraEnabled = editorCamera;
        const float timer = camera->shakeTimer;
        camera->Update();
        EXPECT_EQ(view.position.x > 0.f, follows) << running << paused << editorCamera;
        EXPECT_GT(camera->shakeTimer, timer);  // the shake keeps ticking in every mode
    }
}

TEST_F(CameraSystemTest, AShakeDecaysAroundItsBaseAndShowsOnlyInShakeMode) {
    const Entity target = MakeTarget({0.f, 0.f});
    view.position = {40.f, 10.f};
    // With the target under the camera, following moves nothing and the update just records the
    // base position for the shake.
    PositionOf(target) = view.position;
    camera->Update();  // following: the base is the current position
    ASSERT_EQ(camera->basePosition, glm::vec2(40.f, 10.f));

    camera->followEnabled = false;
    SendEvent(CameraShakeEvent(23.f), {CAMERA_SYSTEM});
    EXPECT_EQ(camera->shakeMagnitude, 23.f);

    std::vector<float> shownOffsets;
    std::vector<int> tickSteps;
    float lastMagnitude = camera->shakeMagnitude;
    std::int32_t lastAngle = camera->shakeAngle;
    for (int step = 0; step < 40; ++step) {
        camera->Update();
        const glm::vec2 offset = view.position - glm::vec2(40.f, 10.f);
        // The magnitude shrinks before the offset is made from it, so the first offset shown is 23
        // x 0.9 = 20.7 and later ones are smaller.
        EXPECT_LE(std::hypot(offset.x, offset.y), 20.7f + 1e-3f);
        EXPECT_EQ(view.depth, 0);
        if (camera->shakeMagnitude != lastMagnitude) {
            shownOffsets.push_back(std::hypot(offset.x, offset.y));
            tickSteps.push_back(step);
            EXPECT_EQ(camera->shakeAngle, lastAngle + 90);
            // The roll is 18 x magnitude x r x 0.005 degrees, r in [-1, 1].
            EXPECT_LE(std::abs(view.shakeRoll), 18.f * camera->shakeMagnitude * 0.005f * 0.017453292f + 1e-7f);
            lastMagnitude = camera->shakeMagnitude;
            lastAngle = camera->shakeAngle;
        }
    }
    ASSERT_GE(shownOffsets.size(), 9u);
    for (size_t tick = 0; tick < shownOffsets.size(); ++tick) {
        // The lengths form a geometric series, 20.7, 18.63, 16.767 and so on, whatever the angle
        // of the offset.
        EXPECT_NEAR(shownOffsets[tick], 23.f * std::pow(0.9f, static_cast<float>(tick + 1)), 1e-3f) << tick;
        if (tick > 0) EXPECT_EQ(tickSteps[tick] - tickSteps[tick - 1], 3) << "one tick each 0.05 s";
    }

    // Following again: the shake goes on ticking but the camera sits on its target.
    camera->followEnabled = true;
    view.position = {40.f, 10.f};
    SendEvent(CameraShakeEvent(23.f), {CAMERA_SYSTEM});
    // Twelve steps are about four ticks. One tick would leave 20.7, so the magnitude check below
    // asks for at least two. The offset is still computed, but not added to the view.
    for (int step = 0; step < 12; ++step) camera->Update();
    EXPECT_LT(camera->shakeMagnitude, 23.f * 0.9f);
    EXPECT_NE(camera->shakeOffset, glm::vec2(0.f, 0.f));
    EXPECT_EQ(view.position, glm::vec2(40.f, 10.f));
}

TEST_F(CameraSystemTest, TheCameraEasesAfterTheRunningCharacterAndStopsAtTheBounds) {
    camera->followEnabled = false;  // left over from a shake in the previous level
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    EXPECT_TRUE(camera->followEnabled);
    EXPECT_EQ(view.position, glm::vec2(0.f, 50.f));
    EXPECT_EQ(view.maxBounds, glm::vec2(500.f, 300.f));

    float previousX = view.position.x;
    float largestLag = 0.f;
    for (int frame = 0; frame < 400; ++frame) {
        // 400 frames of 12 units carry the character 4800 units, far past the right bound of 500,
        // while physics brings it down to the floor.
        PositionOf(CHARACTER).x += 12.f;  // running right
        Frame();
        EXPECT_GE(view.position.x, previousX) << frame;
        EXPECT_LE(view.position.x, view.maxBounds.x) << frame;
        EXPECT_GE(view.position.y, view.minBounds.y) << frame;
        EXPECT_LE(view.position.y, view.maxBounds.y) << frame;
        // The character's x is capped at the bound because beyond it the gap keeps growing
        // although the camera is where it belongs. Before that the lag heads for 12 / (1.6 / 60) =
        // 450 units, as a frame closes 1.6 / 60 of the gap.
        largestLag = std::max(largestLag, std::min(PositionOf(CHARACTER).x, 500.f) - view.position.x);
        previousX = view.position.x;
    }
    EXPECT_GT(largestLag, 100.f);  // it eases, it does not jump
    EXPECT_GT(PositionOf(CHARACTER).x, 4000.f);
    // The camera may rest up to 2.5 units short, the size of the dead zone, which the tolerance of
    // 3 allows for.
    EXPECT_NEAR(view.position.x, 500.f, 3.f);
    // The character stands on the floor (top at -80): the camera has come down to it.
    EXPECT_NEAR(PositionOf(CHARACTER).y, -40.f, 2.f);
    EXPECT_NEAR(view.position.y, PositionOf(CHARACTER).y, 3.f);
}

TEST_F(CameraSystemTest, EditorKeysSteerTheStoppedCameraFrameByFrame) {
    ASSERT_TRUE(scene.LoadLevel("Level 3.json"));
    SystemManager& systems = world.Systems();
    systems.Mode().Stop();  // edit mode: keys reach the camera, nothing is followed
    systems.editorEnabled = true;
    std::istringstream text(
        "0 down Right\n"
        "5 up Right\n"
        "6 down Up\n"
        "8 up Up\n"
        "9 down F2\n"
        "12 up F2\n");
    std::string error;
    auto script = ScriptedInput::Parse(text, "keys", error);
    ASSERT_TRUE(script) << error;
    world.GetSystem<InputManager>()->SetDevice(&*script);
    for (int frame = 0; frame < 14; ++frame) {
        script->AdvanceTo(frame);
        Frame();
    }
    // A held key acts from its second frame: Right in frames 1-4, Up in 7, F2 in 10-11.
    EXPECT_EQ(view.position, glm::vec2(40.f, 60.f));
    // Two acting frames of F2 add 0.01 each. The position above adds up the same way: four frames
    // of 10 units to the right, and one of 10 up from the start height of 50.
    EXPECT_NEAR(view.zoom, 1.02f, 1e-6f);
    EXPECT_NEAR(appState.viewHalfWidth, 1000.f * 1.02f, 1e-3f);  // the frame's projection
    EXPECT_NEAR(appState.viewHalfHeight, 0.5625f * 1000.f * 1.02f, 1e-3f);
    // The script is local to this test, so the input manager must let go of it before it is
    // destroyed.
    world.GetSystem<InputManager>()->SetDevice(nullptr);
}

TEST_F(CameraSystemTest, EditorKeysNeedTheEditorAndTheFocus) {
    world.Systems().editorEnabled = false;
    PressKey(KEY_LEFT);
    EXPECT_EQ(view.position, glm::vec2(0.f, 0.f));
    world.Systems().editorEnabled = true;
    appState.windowFocused = false;
    PressKey(KEY_LEFT);
    EXPECT_EQ(view.position, glm::vec2(0.f, 0.f));
    appState.windowFocused = true;
    appState.frameSteps = 3;  // a frame of three fixed steps pans three steps' worth
    PressKey(KEY_LEFT);
    PressKey(KEY_DOWN);
    EXPECT_EQ(view.position, glm::vec2(-30.f, -30.f));
    KeyTriggeredEvent trigger(KEY_LEFT);  // triggers are ignored
    SendEvent(trigger, {CAMERA_SYSTEM});
    EXPECT_EQ(view.position, glm::vec2(-30.f, -30.f));
}

TEST_F(CameraSystemTest, ZoomKeysKeepTheZoomPositive) {
    world.Systems().editorEnabled = true;
    const std::vector<std::tuple<int, float, float>> cases = {
        {KEY_F1, 0.5f, 0.49f}, {KEY_F2, 0.5f, 0.51f}, {KEY_F1, 0.02f, 0.01f},
        {KEY_F1, 0.015f, 0.015f},  // one more step would leave almost nothing to see
        {KEY_F1, 0.f, 0.f},
    };
    // A step is 0.01, and a press that would bring the zoom too close to zero is ignored, not
    // clamped: 0.015 would become 0.005, so it stays 0.015. From 0.02 the step to 0.01 is still
    // taken.
    for (const auto& [key, before, after] : cases) {
        view.zoom = before;
        PressKey(key);
        EXPECT_NEAR(view.zoom, after, 1e-6f) << key << " from " << before;
    }
    view.zoom = 1.f;
    // 500 presses would take 5 off a zoom of 1 if nothing held them back. The half width is 1000 x
    // zoom, so a zoom of zero would make the projection's scale infinite.
    for (int press = 0; press < 500; ++press) PressKey(KEY_F1);
    EXPECT_GT(view.zoom, 0.f);
    UpdateProjection(appState, view.zoom);
    EXPECT_TRUE(std::isfinite(appState.projection[0][0]));
}

TEST_F(CameraSystemTest, MiddleButtonCentresOnTheCursorInsideTheView) {
    world.Systems().editorEnabled = true;
    ViewArea& area = ViewArea::Instance();
    area.bounds.min = {-100.f, -100.f};
    area.bounds.max = {100.f, 100.f};
    view.depth = 4;
    area.cursorWorld = {101.f, 0.f};  // outside
    // A refused click leaves the depth alone as well. The 4 set above makes it visible that the
    // accepted click below resets it to 0.
    PressKey(KEY_MMB);
    EXPECT_EQ(view.position, glm::vec2(0.f, 0.f));
    EXPECT_EQ(view.depth, 4);
    area.cursorWorld = {100.f, -60.f};  // on the edge
    PressKey(KEY_MMB);
    EXPECT_EQ(view.position, glm::vec2(100.f, -60.f));
    EXPECT_EQ(view.depth, 0);
}

}  // namespace
