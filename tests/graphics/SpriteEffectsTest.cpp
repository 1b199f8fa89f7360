// Animation, fade and masking: the sequences they produce over fixed steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/AnimationSystem.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/FadeSystem.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/MaskingSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// Builds small entities, drives their animation, fade and mask systems by calling Update by hand,
// and reads the outcome from the sprite: its texture window, its alpha or its mask window. One
// Update call is one fixed step, so durations are counted in steps rather than measured on a
// clock. The world and appState are shared globals, which is why the fixture sets the world up
// before each test and the tests that loop over cases do so again for each case. Animations also
// need StartLevel before their first Update.
Entity MakeAnimated(const AnimationComponent& animation) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    world.AddComponent(entity, SpriteComponent{});
    world.AddComponent(entity, animation);
    return entity;
}

// Level start, then the sprite's x offset each time it changes over `periods` frame periods
// (the first value is the offset right after level start).
std::vector<float> OffsetsOverPeriods(Entity entity, int periods) {
    // The sprite and animation below are references, so they show each Update's effect without
    // being fetched again. That holds because no component is added or removed while they are in
    // use.
    auto animationSystem = World().GetSystem<AnimationSystem>();
    animationSystem->StartLevel();
    const auto& sprite = World().GetComponent<SpriteComponent>(entity);
    const auto& animation = World().GetComponent<AnimationComponent>(entity);
    std::vector<float> offsets{sprite.uvOffset.x};
    // Rounded up, plus one spare step, so that rounding in the summed step times cannot end the
    // count just before the frame changes.
    const int stepsPerPeriod = static_cast<int>(std::ceil(animation.secondsPerFrame / FIXED_DT)) + 1;
    for (int period = 0; period < periods; ++period) {
        const int frameBefore = animation.currentFrame;
        const bool animatingBefore = animation.isAnimating;
        // Leaves at the first change of frame or of the animating flag. A stopped animation
        // changes neither, so it runs through all the steps and adds its unchanged offset once
        // more; that is how a held last frame shows up in the result.
        for (int step = 0; step < stepsPerPeriod * 2; ++step) {
            animationSystem->Update();
            if (animation.currentFrame != frameBefore || animation.isAnimating != animatingBefore) break;
        }
        offsets.push_back(sprite.uvOffset.x);
    }
    return offsets;
}

// The time per frame keeps the component's default of 0.1 seconds. The final frame does not cut a
// loop short: the looping cases leave it at 0 and still run through all four frames.
AnimationComponent Animation(int frames, bool looping, bool forward, int starting = 0, int final = 0) {
    AnimationComponent animation;
    animation.frames = frames;
    animation.looping = looping;
    animation.notReversed = forward;
    animation.startingFrame = starting;
    animation.finalFrame = final;
    return animation;
}

class SpriteEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }
};

// The expected list needs periods + 1 values, because the offset right after level start comes
// before the first period.
struct SequenceCase {
    const char* name;
    AnimationComponent animation;
    int periods;
    std::vector<float> expected;
};

TEST_F(SpriteEffectsTest, AnimationSequences) {
    // With 4 frames, frame n has the offset n / 4, so frame 3 is 0.75. Lists begin with the same
    // value twice because the sprite still shows its starting frame when the first period ends.
    // Reversed playback begins on the last frame although the starting frame is 0, and a loop
    // begun on frame 2 wraps to frame 0, not back to 2.
    const SequenceCase cases[] = {
        {"forward looping", Animation(4, true, true), 6, {0, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f}},
        {"reversed looping", Animation(4, true, false), 6, {0.75f, 0.75f, 0.5f, 0.25f, 0, 0.75f, 0.5f}},
        {"forward, ends on final frame", Animation(4, false, true, 0, 3), 5, {0, 0, 0.25f, 0.5f, 0.75f, 0.75f}},
        {"reversed, ends on the first frame", Animation(4, false, false), 5, {0.75f, 0.75f, 0.5f, 0.25f, 0, 0}},
        {"starting frame 2", Animation(4, true, true, 2), 3, {0.5f, 0.5f, 0.75f, 0}},
    };
    for (const SequenceCase& c : cases) {
        // A new world for each case keeps the entities of earlier cases out of the system's
        // updates.
        Testing::SetUpTestWorld();
        const Entity entity = MakeAnimated(c.animation);
        const auto offsets = OffsetsOverPeriods(entity, c.periods);
        ASSERT_EQ(offsets.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < offsets.size(); ++i) EXPECT_FLOAT_EQ(offsets[i], c.expected[i]) << c.name << " at " << i;
        EXPECT_FLOAT_EQ(World().GetComponent<SpriteComponent>(entity).uvScale.x, 0.25f) << c.name;
    }
}

// Eight periods are more than the four frames need, so the surplus updates would reveal an
// animation that runs past its final frame or starts over.
TEST_F(SpriteEffectsTest, NonLoopingAnimationStopsOnItsFinalFrame) {
    const Entity entity = MakeAnimated(Animation(4, false, true, 0, 3));
    OffsetsOverPeriods(entity, 8);
    const auto& animation = World().GetComponent<AnimationComponent>(entity);
    EXPECT_FALSE(animation.isAnimating);
    EXPECT_EQ(animation.currentFrame, 3);
    EXPECT_FLOAT_EQ(World().GetComponent<SpriteComponent>(entity).uvOffset.x, 0.75f);
}

// Checks the two holds one at a time. Time scale goes back to 1 before the mode is stopped, so
// that the second hold can come only from the stop; alwaysAnimate then overrides that stop.
TEST_F(SpriteEffectsTest, AnimationHoldsWhileTimeIsFrozenOrTheGameStopped) {
    const Entity entity = MakeAnimated(Animation(4, true, true));
    auto animationSystem = World().GetSystem<AnimationSystem>();
    animationSystem->StartLevel();
    appState.timeScale = 0.f;
    for (int i = 0; i < 100; ++i) animationSystem->Update();
    EXPECT_EQ(World().GetComponent<AnimationComponent>(entity).currentFrame, 0);

    appState.timeScale = 1.f;
    World().Systems().Mode().Stop();
    for (int i = 0; i < 100; ++i) animationSystem->Update();
    EXPECT_EQ(World().GetComponent<AnimationComponent>(entity).currentFrame, 0);

    World().GetComponent<AnimationComponent>(entity).alwaysAnimate = true;
    // Enough steps to leave frame 0, yet fewer than a whole loop, which would bring the frame back
    // to 0 and fail the check.
    for (int i = 0; i < 20; ++i) animationSystem->Update();
    EXPECT_GT(World().GetComponent<AnimationComponent>(entity).currentFrame, 0);
}

// One frame's width is 1 / frames, which is infinite for 0 frames. The sprite must keep the whole
// image instead, with offset 0 and scale 1, in both directions.
TEST_F(SpriteEffectsTest, ZeroFramesLeaveTheSpriteWindowFinite) {
    for (bool forward : {true, false}) {
        Testing::SetUpTestWorld();
        const Entity entity = MakeAnimated(Animation(0, true, forward));
        auto animationSystem = World().GetSystem<AnimationSystem>();
        animationSystem->StartLevel();
        for (int i = 0; i < 30; ++i) animationSystem->Update();
        const auto& sprite = World().GetComponent<SpriteComponent>(entity);
        EXPECT_FLOAT_EQ(sprite.uvOffset.x, 0.f);
        EXPECT_FLOAT_EQ(sprite.uvScale.x, 1.f);
    }
}

// The three colour channels differ from each other so that a change to the wrong one is noticed.
// Without a fade component the direction argument has no effect.
Entity MakeFading(bool fadingIn, float alpha, bool withFade = true) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    SpriteComponent sprite;
    sprite.colour = {0.2f, 0.4f, 0.6f, alpha};
    world.AddComponent(entity, sprite);
    if (withFade) {
        FadeComponent fade;
        fade.fadingIn = fadingIn;
        world.AddComponent(entity, fade);
    }
    return entity;
}

TEST_F(SpriteEffectsTest, FadeOutTakesAboutTwoThirdsOfASecondAndEndsAtZero) {
    const Entity entity = MakeFading(false, 1.f);
    auto fadeSystem = World().GetSystem<FadeSystem>();
    const auto& fade = World().GetComponent<FadeComponent>(entity);
    int steps = 0;
    // A new fade component is already fading, so no event is needed to start it. The cap of 1000
    // steps ends the loop even if the fade never finishes.
    while (fade.isFading && steps < 1000) {
        fadeSystem->Update();
        ++steps;
    }
    // At the default velocity of 1, alpha covers its full range in 2/3 of a second, a rate of 1.5
    // per second. The tolerance of two and a half steps allows for the fade ending on a whole
    // step.
    EXPECT_NEAR(steps * FIXED_DT, 2.f / 3.f, 2.5f * FIXED_DT);
    const glm::vec4 colour = World().GetComponent<SpriteComponent>(entity).colour;
    // Compared exactly: the last step must land on 0 and not slightly below it.
    EXPECT_EQ(colour.a, 0.f);
    EXPECT_FLOAT_EQ(colour.r, 0.2f);  // only alpha moves
}

TEST_F(SpriteEffectsTest, FadeInEndsAtExactlyOne) {
    const Entity entity = MakeFading(true, 0.f);
    auto fadeSystem = World().GetSystem<FadeSystem>();
    for (int i = 0; i < 60; ++i) fadeSystem->Update();
    EXPECT_FALSE(World().GetComponent<FadeComponent>(entity).isFading);
    EXPECT_EQ(World().GetComponent<SpriteComponent>(entity).colour.a, 1.f);
}

TEST_F(SpriteEffectsTest, FadeEventStartsOnlyEntitiesWithAFade) {
    const Entity fading = MakeFading(false, 1.f);
    const Entity plain = MakeFading(false, 1.f, false);
    // Switched off first, because a new fade is already running and the event's effect could not
    // be seen otherwise.
    World().GetComponent<FadeComponent>(fading).isFading = false;
    // The sprite without a fade and NO_ENTITY must both be accepted and ignored.
    for (Entity target : {fading, plain, NO_ENTITY}) SendEvent(FadeEvent(target, 3.f, false), {FADE_SYSTEM});
    EXPECT_TRUE(World().GetComponent<FadeComponent>(fading).isFading);
    EXPECT_FLOAT_EQ(World().GetComponent<FadeComponent>(fading).fadeVelocity, 1.f);  // the event's velocity is not used
    World().GetSystem<FadeSystem>()->Update();
    EXPECT_EQ(World().GetComponent<SpriteComponent>(plain).colour.a, 1.f);
}

Entity MakeMasked(int sizeX, float velocity, bool looping) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    world.AddComponent(entity, SpriteComponent{});
    MaskingComponent mask;
    mask.maskSizeX = sizeX;
    mask.maskVelocity = velocity;
    mask.maskLooping = looping;
    world.AddComponent(entity, mask);
    return entity;
}

TEST_F(SpriteEffectsTest, MaskWindowPastTheEndDeactivatesUnlessLooping) {
    const Entity once = MakeMasked(4, 0.8f, false);
    const Entity looping = MakeMasked(4, 0.8f, true);
    // One update moves the window's start by the whole velocity, without scaling by the step time:
    // 0 + 0.8 = 0.8. Its end lies one mask cell further, 0.8 + 1 / 4 = 1.05, which is past 1 and
    // so deactivates the mask that does not loop.
    World().GetSystem<MaskingSystem>()->Update();
    for (Entity entity : {once, looping}) {
        const glm::vec4 window = World().GetComponent<SpriteComponent>(entity).maskWindow;
        EXPECT_FLOAT_EQ(window.x, 0.8f);
        EXPECT_FLOAT_EQ(window.y, 1.05f);
        EXPECT_FLOAT_EQ(window.w, 1.f);  // the last two values are untouched
    }
    EXPECT_FALSE(World().GetComponent<MaskingComponent>(once).maskActive);
    EXPECT_TRUE(World().GetComponent<MaskingComponent>(looping).maskActive);
}

TEST_F(SpriteEffectsTest, MaskWithoutSizeLeavesTheWindowAlone) {
    // The velocity is not zero, so a window that stays put is explained by the size of 0, for
    // which no cell width 1 / size exists.
    const Entity entity = MakeMasked(0, 0.5f, false);
    World().GetSystem<MaskingSystem>()->Update();
    const glm::vec4 window = World().GetComponent<SpriteComponent>(entity).maskWindow;
    EXPECT_EQ(window, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

}  // namespace
