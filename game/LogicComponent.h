#pragma once
// Names the script an entity runs and the states it may be in, in priority order.
#include <bitset>
#include <string>
#include <vector>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "game/AIType.h"

namespace Vantor {

class LogicComponent : public BaseComponent {
public:
    // Body: aiType; currentState; the number of states; then the states from the last to the
    // first, with no ";" after the final one (states [0, 1, 2] give 1;0;3;2;1;0, none give 1;0;0;).
    std::string Serialize() override;
    // Reads type, state and count, then up to count states, each put at the front, so the
    // written order comes back.
    void Deserialize(const std::string& body) override;

    AIType aiType = AIType::Static;
    std::vector<AIState> states;
    std::bitset<AI_STATE_COUNT> activeStates;  // rebuilt every frame, never saved
    AIState currentState = AIState::Idle;      // the state last run; saved as the initial state
};

VANTOR_COMPONENT_ID(LogicComponent, 6)

}  // namespace Vantor
