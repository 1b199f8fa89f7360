/*
 * Picks one cursor position per update, from the gamepad stick or the pointer, and shares it
 * through ViewArea and the transforms of the matched entities. Pointer positions go through
 * ScreenToWorld, which relies on the current window size, projection and camera view.
 */
#include "CursorSystem.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Gamepad.h"
#include "engine/core/InputManager.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ViewArea.h"
#include "game/CursorComponent.h"

namespace Vantor {

void CursorSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CursorSystem>(MakeSignature<CursorComponent, TransformComponent>());
    // Both pointers are borrowed and kept, so these systems must outlive this one; the code below
    // copes with either being null.
    input = World().GetSystem<InputManager>().get();
    graphics = World().GetSystem<GraphicsSystem>().get();
}

void CursorSystem::Update() {
    EcsWorld& world = World();
    const glm::vec2 pointer = PointerPosition();
    const InputDevice* device = input ? input->Device() : nullptr;
    if (const auto aim = device ? PadAim(*device) : std::nullopt) {
        padAim = *aim;
        aimingWithPad = true;
    } else if (pointer != lastPointer) {
        aimingWithPad = false;
    }
    // Stored during pad aiming too, so only movement since the previous update hands control back
    // to the mouse.
    lastPointer = pointer;

    ViewArea& view = ViewArea::Instance();
    const Entity character = ControlledCharacter::Instance().entity;
    const bool orbit = aimingWithPad && character != NO_ENTITY && world.HasComponent<TransformComponent>(character);
    view.cursorWorld = orbit ? world.GetComponent<TransformComponent>(character).position + padAim * PAD_AIM_RADIUS
                             : ScreenToWorld(pointer);
    for (Entity entity : entities) world.GetComponent<TransformComponent>(entity).position = view.cursorWorld;
}

glm::vec2 CursorSystem::PointerPosition() const {
    if (World().Systems().editorEnabled) return ViewArea::Instance().viewportCursor;
    const InputDevice* device = input ? input->Device() : nullptr;
    return device ? device->CursorPosition() : glm::vec2{0.f, 0.f};
}

glm::vec2 CursorSystem::ScreenToWorld(glm::vec2 screen) const {
    const glm::vec2 size = appState.windowSize;
    if (size.x <= 0.f || size.y <= 0.f) return CameraState::Instance().position;
    // Pixel rows count downwards but this space points up, hence the flipped y: pixel (320, 180)
    // in a 1280 by 720 window gives (-0.5, 0.5).
    const glm::vec4 ndc{2.f * screen.x / size.x - 1.f, 1.f - 2.f * screen.y / size.y, -1.f, 1.f};
    // Undoes the projection before the view, the reverse of drawing. There is no division by w, so
    // the projection must be orthographic.
    glm::vec4 point = glm::inverse(appState.projection) * ndc;
    if (graphics) point = glm::inverse(graphics->CameraView()) * point;
    return {point.x, point.y};
}

}  // namespace Vantor
