#pragma once
// A patrolling platform that belongs to the light or the dark world by the way it travels: on
// arrival at a stop its "Change" child plays, its tint starts moving toward the colour of the
// next leg's world, and about LAYER_SWITCH_DELAY later its collider moves to that world's
// layer. Heading down it joins "Dark", heading up "Light".
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/scripts/PatrolAI.h"

namespace Vantor {

class PlatformAI : public PatrolAI {
public:
    inline static const std::string CHANGE_CHILD_NAME = "Change";
    static constexpr glm::vec3 DARK_TINT{0.71f, 0.62f, 1.0f};
    static constexpr glm::vec3 LIGHT_TINT{1.0f, 0.99f, 0.62f};
    static constexpr float COLOR_SPEED = 0.5f;
    // A colour channel this close to its target has arrived.
    static constexpr float COLOR_TOLERANCE = 0.001f;
    // The window around layerSwitchTime in which the layer flips, and the nudge given to
    // waitTimer so each step of a stop runs once.
    static constexpr float SWITCH_WINDOW = 0.01f;
    static constexpr float ONCE_NUDGE = 0.001f;
    // The first frames of the "Change" animation for each way of travel.
    static constexpr std::int32_t DOWN_START_FRAME = 0;
    static constexpr std::int32_t UP_START_FRAME = 4;

    PlatformAI(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent);

    void AIPatrolUpdate() override;

    glm::vec4 targetColor{1.f, 1.f, 1.f, 1.f};
    float colorSpeed = COLOR_SPEED;
    bool colorChanging = false;
    float layerSwitchTime = WAIT_DURATION / 1.5f;

private:
    bool HeadingDown() const;
    void MoveTint();
    // The arrival step: tint target and the "Change" child's animation.
    void StartChange(Entity change, bool down);
    void SwitchLayer(bool down);
};

}  // namespace Vantor
