#pragma once
// What the character picks up by touching: checkpoints (the respawn points of a level) and
// souls (counted per level). Both fade out and play the pickup sound.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class Checkpoint : public ScriptComponent {
public:
    using ScriptComponent::ScriptComponent;
    // Every touch adds this position as a checkpoint of the level again.
    void OnTriggerEnter(Entity other) override;

    bool reached = false;
};

class SoulCollectible : public ScriptComponent {
public:
    using ScriptComponent::ScriptComponent;
    // Marks this soul collected in the level's record and queues it for deletion. A teleport
    // through the soul sends the same trigger.
    void OnTriggerEnter(Entity other) override;
};

}  // namespace Vantor
