#pragma once
// A marker that fades in once the level's collected share of souls reaches its "Speed" field,
// read as a percentage. Without a fade component it stays transparent and tries again every
// frame.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class ProgressCheckpoint : public ScriptComponent {
public:
    using ScriptComponent::ScriptComponent;

    void AISetActiveStates() override { SetGatedIdleActive(); }
    void AIIdleUpdate() override;

    bool done = false;
};

}  // namespace Vantor
