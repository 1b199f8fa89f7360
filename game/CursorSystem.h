#pragma once
// Turns the pointer into the cursor's world position (ViewArea's cursorWorld) once per frame
// and moves the crosshair entities there. A gamepad's right stick aims instead: while it is
// pushed the cursor orbits the character in the stick's direction, and it stays on that
// orbit until the mouse moves again.
#include <glm/vec2.hpp>

#include "engine/core/System.h"

namespace Vantor {

class GraphicsSystem;
class InputManager;

class CursorSystem : public ListeningSystem {
public:
    // The gamepad's cursor circles the character at this distance, in world units.
    static constexpr float PAD_AIM_RADIUS = 300.f;

    CursorSystem() : ListeningSystem(CURSOR_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override {}
    void Receive(Event&) override {}

    // A window pixel position (origin top left) in world units, through the projection and
    // the camera's view. A window of no size gives the camera's position.
    glm::vec2 ScreenToWorld(glm::vec2 screen) const;

private:
    glm::vec2 PointerPosition() const;

    InputManager* input = nullptr;
    GraphicsSystem* graphics = nullptr;
    glm::vec2 lastPointer{0.f, 0.f};
    glm::vec2 padAim{1.f, 0.f};
    bool aimingWithPad = false;
};

}  // namespace Vantor
