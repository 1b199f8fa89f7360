#pragma once
// Forest creatures and scenery that react to the ridden creature:
// - VegetationPillbug: ridden, it curls up and falls; on touching the "Ground" it drops its
//   rider and is gone;
// - VegetationBreakable: a branch the ridden creature breaks through; it falls, the camera
//   shakes and holds for 2 s.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class VegetationPillbug : public ScriptComponent {
public:
    static constexpr std::int32_t CURL_FRAMES = 5;

    using ScriptComponent::ScriptComponent;
    // "Idle" only while it is ridden (and the game runs); riding also curls it up.
    void AISetActiveStates() override;
    void OnCollisionEnter(Entity other) override;

private:
    void CurlUp();
};

class VegetationBreakable : public ScriptComponent {
public:
    static constexpr float SHAKE_STRENGTH = 5.f;
    static constexpr float HOLD_TIME = 2.f;

    using ScriptComponent::ScriptComponent;
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;

    bool broken = false;
    // Counts from the script's creation and is never restarted, so it measures only the
    // first break; a broken branch falls away and does not break again.
    float timer = 0.f;
};

}  // namespace Vantor
