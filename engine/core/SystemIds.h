#pragma once
// Every system's identity: its place in the registration order (checked when it registers),
// its listener id in the event dispatcher and its bit in an event's receivers set.
namespace Vantor {

enum SystemID : int {
    INPUT_MANAGER = 0,
    LOGIC_SYSTEM = 1,
    SOUL_SYSTEM = 2,
    PARTICLE_SYSTEM = 3,
    PARTICLE_EMITTER_SYSTEM = 4,
    CURSOR_SYSTEM = 5,
    PICKING_SYSTEM = 6,
    PLAYER_CONTROLLER_SYSTEM = 7,
    MENU_CONTROLLER_SYSTEM = 8,
    PHYSICS_SYSTEM = 9,
    CIRCLE_COLLISION_SYSTEM = 10,
    BOX_COLLISION_SYSTEM = 11,
    COLLISION_SYSTEM = 12,
    GRAPHICS_SYSTEM = 13,
    FADE_SYSTEM = 14,
    MASKING_SYSTEM = 15,
    ANIMATION_SYSTEM = 16,
    DEBUG_DRAW_SYSTEM = 17,
    FONT_SYSTEM = 18,
    CAMERA_SYSTEM = 19,
    AUDIO_SYSTEM = 20,
    UI_SYSTEM = 21,
    LIGHTING_SYSTEM = 22,
    PARENT_CHILD_SYSTEM = 23,
    EDITOR_SYSTEM = 24,
    SYSTEM_COUNT = 25,
    // A receiver id no system has: an event addressed only to it reaches no listener.
    NO_LISTENER = 29
};

}  // namespace Vantor
