#pragma once
// Steps through the frames of a one-row sprite sheet.
#include <cstdint>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class AnimationComponent : public BaseComponent {
public:
    // Text form: frames;finalFrame;secondsPerFrame;looping;startingFrame;notReversed;alwaysAnimate;
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    std::int32_t frames = 0;
    std::int32_t currentFrame = 0;  // the frame shown next; not saved
    std::int32_t startingFrame = 0;
    std::int32_t finalFrame = 0;    // left showing when a non-looping animation ends
    float secondsPerFrame = 0.1f;
    float timer = 0.f;     // not saved
    bool isAnimating = true;
    bool looping = false;
    bool notReversed = true;
    bool alwaysAnimate = false;  // animate while stopped or paused too
};

VANTOR_COMPONENT_ID(AnimationComponent, 8)

}  // namespace Vantor
