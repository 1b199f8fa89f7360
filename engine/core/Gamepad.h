#pragma once
// How the gamepad plays: it holds the same keys the keyboard and mouse would, so the game
// sees one input whichever device is used, and its right stick aims.
#include <optional>

#include <glm/vec2.hpp>

#include "InputDevice.h"

namespace Vantor {

// A stick or trigger counts as pushed beyond this much of its travel.
constexpr float PAD_PRESS_THRESHOLD = 0.5f;
// The right stick aims only when pushed beyond this much; nearer the centre it is at rest.
constexpr float PAD_AIM_DEAD_ZONE = 0.3f;

// Whether the pad holds `key`: left stick or d-pad left / right run (A / D), d-pad up / down
// are the arrows up / down (the menus' marker), the south button jumps (Space), the right
// trigger is the left mouse button, the left trigger the right one, Start is Escape. These
// are the actions' game keys: a rebound keyboard leaves the pad as it is.
bool PadHoldsKey(const InputDevice& device, int key);
// The right stick's direction (unit length, y up) while it is pushed beyond the dead zone.
std::optional<glm::vec2> PadAim(const InputDevice& device);

}  // namespace Vantor
