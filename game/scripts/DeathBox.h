#pragma once
// A hazard: the character that enters it dies (the camera shakes and holds, the controls
// freeze) and respawns 2.5 s later at the level's nearest checkpoint.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class DeathBox : public ScriptComponent {
public:
    static constexpr float SHAKE_STRENGTH = 23.f;
    static constexpr float RESPAWN_DELAY = 2.5f;
    // While dead the character is drawn behind everything; alive again, at its usual depth.
    static constexpr std::int32_t DEAD_DEPTH = -9999;
    static constexpr std::int32_t ALIVE_DEPTH = 104;

    using ScriptComponent::ScriptComponent;
    // Counts the death sequence down and respawns the character at its end.
    void AIIdleUpdate() override;
    // Starts the death sequence when the character enters.
    void OnTriggerEnter(Entity other) override;

    bool dying = false;
    float deathTimer = 0.f;
    float respawnDelay = 0.f;

private:
    void Respawn(Entity character);
};

}  // namespace Vantor
