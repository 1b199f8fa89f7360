#pragma once
// A flower that closes when the player touches it and sets the next waiting platform going
// (LogicSystem::StartNextPatrol). It fires once per script life.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class TriggerAI : public ScriptComponent {
public:
    inline static const std::string CLOSED_TEXTURE = "Resources/Assets/CrystalFlowerClose.png";

    using ScriptComponent::ScriptComponent;

    void OnTriggerEnter(Entity other) override;

    bool triggered = false;
};

}  // namespace Vantor
