/*
 * Moves sprite sheet animations on by shifting each sprite's horizontal texture window. StartLevel
 * sets the first window and currentFrame; Update then gathers time per entity and, when a frame's
 * time is up, takes one step forward or in reverse. Both steps settle the wrap or the stop first,
 * show a frame through ShowFrame, and leave currentFrame ready for the next step.
 */
#include "AnimationSystem.h"

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"

namespace Vantor {

namespace {

// A sheet without frames cannot be divided into frames: such a sprite keeps showing its
// texture as it is, instead of getting an infinite or NaN window.
bool HasFrames(const AnimationComponent& animation) { return animation.frames > 0; }

// With 4 frames, index 2 gives offset 0.5 and scale 0.25. The caller must ensure frames is above
// 0.
void ShowFrame(SpriteComponent& sprite, const AnimationComponent& animation, int frameIndex) {
    const float frames = static_cast<float>(animation.frames);
    sprite.uvOffset.x = static_cast<float>(frameIndex) / frames;
    sprite.uvScale.x = 1.f / frames;
}

// currentFrame is the index to show. With 4 frames it runs 0 to 3; at 4 it restarts from 0 when
// looping, otherwise finalFrame is shown and isAnimating is cleared.
void StepForward(AnimationComponent& animation, SpriteComponent& sprite) {
    int frame = animation.currentFrame;
    if (frame >= animation.frames) {
        if (animation.looping) {
            frame = 0;
        } else {
            frame = animation.finalFrame;
            animation.isAnimating = false;
        }
        animation.currentFrame = frame;
    }
    ShowFrame(sprite, animation, frame);
    if (animation.isAnimating) animation.currentFrame = frame + 1;
}

// Here currentFrame is one above the index shown: with 4 frames, values 4 to 1 show 3 to 0. At 0 a
// loop goes back to 4, while a single run stays on frame 0 and stops.
void StepReversed(AnimationComponent& animation, SpriteComponent& sprite) {
    int frame = animation.currentFrame;
    if (frame <= 0) {
        if (animation.looping) {
            frame = animation.frames;
        } else {
            frame = 1;
            animation.isAnimating = false;
        }
        animation.currentFrame = frame;
    }
    ShowFrame(sprite, animation, frame - 1);
    if (animation.isAnimating) animation.currentFrame = frame - 1;
}

}  // namespace

void AnimationSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<AnimationSystem>(MakeSignature<SpriteComponent, AnimationComponent>());
}

void AnimationSystem::Update() {
    EcsWorld& world = World();
    const bool playing = world.Systems().IsPlaying();
    for (Entity entity : entities) {
        auto& animation = world.GetComponent<AnimationComponent>(entity);
        if (!animation.isAnimating || !(animation.alwaysAnimate || playing)) continue;
        animation.timer += appState.timeScale * FIXED_DT;
        if (animation.timer < animation.secondsPerFrame) continue;
        // Time beyond secondsPerFrame is dropped, so an update advances at most one frame.
        animation.timer = 0.f;
        if (!HasFrames(animation)) continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (animation.notReversed)
            StepForward(animation, sprite);
        else
            StepReversed(animation, sprite);
    }
}

void AnimationSystem::Shutdown() {}

void AnimationSystem::StartLevel() {
    EcsWorld& world = World();
    for (Entity entity : entities) {
        auto& animation = world.GetComponent<AnimationComponent>(entity);
        if (!HasFrames(animation)) continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (animation.notReversed) {
            ShowFrame(sprite, animation, animation.startingFrame);
            animation.currentFrame = animation.startingFrame;
        } else {
            ShowFrame(sprite, animation, animation.frames - 1);
            // One past the last index, as StepReversed subtracts 1 before showing.
            animation.currentFrame = animation.frames;
        }
    }
}

void AnimationSystem::Receive(Event&) {}

}  // namespace Vantor
