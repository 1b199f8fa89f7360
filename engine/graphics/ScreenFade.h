#pragma once
// The whole-screen fade. While it runs, every sprite and UI element is drawn with its colour
// filter's alpha times Alpha(). A fade-out takes the factor from 1 to below 0; a fade-in then
// takes it back above 1, where the fade ends. It steps once per frame by `velocity` (factor
// per second) times the frame's time, so how long it lasts depends on time alone.
namespace Vantor {

struct ScreenFade {
    float velocity = 0.001f;  // factor per second
    float factor = 1.f;
    bool active = false;
    bool fadingOut = true;
    // Whether the end of the fade-out asks for the pending level change.
    bool transition = false;

    // A fade-out from factor 1. A velocity of exactly 0 stands for 1.
    void Start(float fadeVelocity, bool requestsTransition);
    // One frame of `seconds`. True on the step at which a fade-out that asks for the level
    // change has run out; the fade then turns to fading in.
    bool Step(float seconds);
    // What a colour filter's alpha is multiplied by this frame: 1 while no fade runs. Below 0
    // at the end of a fade-out, which draws nothing.
    float Alpha() const { return active ? factor : 1.f; }
};

}  // namespace Vantor
