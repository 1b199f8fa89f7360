/*
 * Adds a change of tint and collision layer to each stop of the patrol. AIPatrolUpdate lets the
 * base class move and wait, then reads waitTimer as a clock: at its full value StartChange sets
 * the new tint and animation, and near layerSwitchTime SwitchLayer moves the collider. MoveTint
 * shifts the colour a little each frame in between and beyond.
 */
#include "PlatformAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/LayerManager.h"

namespace Vantor {

PlatformAI::PlatformAI(Entity owner, const LogicComponent& logicComponent, const StatsComponent& statsComponent)
    : PatrolAI(owner, logicComponent, statsComponent) {
    // With a wait of 2 s this is about 1.33 s left on the timer, or 0.67 s after arrival.
    layerSwitchTime = waitDuration / 1.5f;
}

void PlatformAI::AIPatrolUpdate() {
    if (!GameIsPlaying() || ControlledCharacter::Instance().entity == NO_ENTITY) return;
    PatrolAI::AIPatrolUpdate();
    // Fewer than two waypoints: the platform never arrives, so it never tints nor switches.
    if (waypoints.size() < 2) return;
    // Read after the base update, so on arrival it already describes the leg about to start.
    const bool down = HeadingDown();
    MoveTint();

    EcsWorld& world = World();
    Entity change = NO_ENTITY;
    for (Entity child : world.GetHierarchyInfo(entity).children) {
        if (world.GetHierarchyInfo(child).name == CHANGE_CHILD_NAME) {
            change = child;
            break;
        }
    }
    // Exact equality works because Arrive assigned this very value during the base call above. The
    // nudge below takes the timer off it, so the change starts once even if time stands still.
    // Without the named child only this start is skipped; the layer still switches later.
    if (waitTimer == waitDuration) {
        if (change == NO_ENTITY) return;
        StartChange(change, down);
        waitTimer -= ONCE_NUDGE;
    } else if (waitTimer > layerSwitchTime - SWITCH_WINDOW && waitTimer < layerSwitchTime + SWITCH_WINDOW) {
        SwitchLayer(down);
        waitTimer -= ONCE_NUDGE;
    }
}

// Needs two waypoints, which the caller has checked, and treats a smaller y as lower. With y
// values 100 and 0, heading for waypoint 1 is down and for waypoint 0 is up.
bool PlatformAI::HeadingDown() const {
    const float y0 = waypoints[0].y;
    const float y1 = waypoints[1].y;
    return currentWaypoint != 0 ? y0 > y1 : y0 < y1;
}

void PlatformAI::MoveTint() {
    EcsWorld& world = World();
    if (!colorChanging || !world.HasComponent<SpriteComponent>(entity)) return;
    glm::vec4& colour = world.GetComponent<SpriteComponent>(entity).colour;
    const float step = colorSpeed * frameDelta * appState.timeScale;
    for (int channel = 0; channel < 4; ++channel) {
        const float difference = targetColor[channel] - colour[channel];
        // The last step lands on the target instead of passing it, so the tint settles.
        if (std::abs(difference) > COLOR_TOLERANCE) colour[channel] += std::clamp(difference, -step, step);
    }
    for (Entity child : world.GetHierarchyInfo(entity).children)
        if (world.HasComponent<SpriteComponent>(child)) world.GetComponent<SpriteComponent>(child).colour = colour;
}

void PlatformAI::StartChange(Entity change, bool down) {
    const glm::vec3 tint = down ? DARK_TINT : LIGHT_TINT;
    // Keeps the target's alpha; only the three colour channels change.
    targetColor = {tint, targetColor.a};
    EcsWorld& world = World();
    if (world.HasComponent<AnimationComponent>(change)) {
        auto& animation = world.GetComponent<AnimationComponent>(change);
        animation.isAnimating = true;
        animation.notReversed = down;
        animation.currentFrame = down ? DOWN_START_FRAME : UP_START_FRAME;
    }
    colorChanging = true;
}

void PlatformAI::SwitchLayer(bool down) {
    EcsWorld& world = World();
    const int light = LayerManager::Instance().GetLayerId("Light");
    const int dark = LayerManager::Instance().GetLayerId("Dark");
    // Tested before the casts, since a negative id would turn into a huge unsigned layer number.
    if (!world.HasComponent<ColliderComponent>(entity) || light < 0 || dark < 0) return;
    const auto joined = static_cast<std::uint32_t>(down ? dark : light);
    const auto met = static_cast<std::uint32_t>(down ? light : dark);
    auto& collider = world.GetComponent<ColliderComponent>(entity);
    collider.SetLayer(joined);
    collider.SetCollidesWith(met, true);
    collider.SetCollidesWith(joined, false);
}

}  // namespace Vantor
