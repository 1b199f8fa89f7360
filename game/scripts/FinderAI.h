#pragma once
// Chases the player while the player is near: every frame its target queue holds the
// position of the first player-controlled entity if that one is within CHASE_RANGE, else
// nothing. Listed ["Chase", "Idle"] it chases when it can and idles otherwise.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class FinderAI : public ScriptComponent {
public:
    // A player this close (world units) or closer, strictly, is chased.
    static constexpr float CHASE_RANGE = 200.f;

    using ScriptComponent::ScriptComponent;

    void AISetActiveStates() override { SetFinderActive(); }
    void AIDetect() override;
    void AIChaseUpdate() override;
    // Stops the chase animation.
    void AIIdleUpdate() override;
};

}  // namespace Vantor
