#include "PhysicsSystem.h"

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logging.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

void PhysicsSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<PhysicsSystem>(MakeSignature<RigidbodyComponent, TransformComponent>());
}

void PhysicsSystem::Shutdown() {}

void PhysicsSystem::Update() {
    AddPlayerDrive();
    ApplyForces();
    Integrate(FIXED_DT * appState.timeScale);
    // Lifetimes run on the unscaled step: slow motion does not make forces last longer.
    ForceManager::Instance().AgeForces(FIXED_DT);
}

// The controlled character runs towards its target speed. The force is added once per
// fixed step of the frame, so a frame with several steps adds several entries each step.
void PhysicsSystem::AddPlayerDrive() {
    EcsWorld& world = World();
    const Entity player = ControlledCharacter::Instance().entity;
    if (player == NO_ENTITY || !world.HasComponent<PlayerControllerComponent>(player)) return;
    const auto& controller = world.GetComponent<PlayerControllerComponent>(player);
    float direction = 0.f;
    switch (controller.moveState) {
        case MoveState::None: return;
        case MoveState::Left: direction = -1.f; break;
        case MoveState::Right: direction = 1.f; break;
        default: direction = 0.f; break;
    }
    // The drive steers the body's velocity; a character without a body has nothing to drive.
    if (!world.HasComponent<RigidbodyComponent>(player)) return;
    const float velocityX = world.GetComponent<RigidbodyComponent>(player).velocity.x;
    const glm::vec2 drive{(direction * controller.movementSpeed - velocityX) * controller.movementForceMultiplier, 0.f};
    for (std::int32_t step = 0; step < appState.frameSteps; ++step) ForceManager::Instance().AddForce(player, drive);
}

void PhysicsSystem::ApplyForces() {
    EcsWorld& world = World();
    for (const ForceInfo& info : ForceManager::Instance().forces) {
        if (!info.isActive || !world.HasComponent<RigidbodyComponent>(info.entity)) continue;
        world.GetComponent<RigidbodyComponent>(info.entity).force += info.force;
    }
}

void PhysicsSystem::Integrate(float step) {
    EcsWorld& world = World();
    ForceManager& forces = ForceManager::Instance();
    for (Entity entity : entities) {
        auto& body = world.GetComponent<RigidbodyComponent>(entity);
        if (body.isStatic || !body.active) continue;
        // The brake is queued after this step's forces were summed, so it acts in the next step only.
        if (world.HasComponent<PlayerControllerComponent>(entity) &&
            world.GetComponent<PlayerControllerComponent>(entity).moveState == MoveState::None)
            forces.AddForce(entity, {-body.velocity.x * forces.brakeFactor, 0.f});

        body.acceleration = body.invMass * body.force;
        if (gravityEnabled) body.acceleration += body.gravityScale * gravity;
        body.velocity += body.acceleration * step;
        body.velocity *= std::pow(body.damping, step);
        world.GetComponent<TransformComponent>(entity).position += body.velocity * step;
        body.force = {0.f, 0.f};
    }
}

void PhysicsSystem::Receive(Event& event) {
    if (event.GetEventType() == EV_ENTITY_TELEPORT) {
        if (auto* teleport = dynamic_cast<EntTeleportEvent*>(&event)) Teleport(teleport->entity, teleport->target);
    } else if (event.GetEventType() == EV_KEY_TRIGGERED) {
        auto* key = dynamic_cast<KeyEvent*>(&event);
        if (key && key->GetKeyCode() == KEY_RMB && LogShows(LogLevel::Debug)) {
            std::ostringstream listing;
            ForceManager::Instance().PrintForces(listing);
            std::string text = listing.str();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            Log(LogLevel::Debug, "Physics", text);
        }
    }
}

// Moves the entity to the target at once and pushes it on in the direction it jumped.
void PhysicsSystem::Teleport(Entity entity, glm::vec2 target) {
    EcsWorld& world = World();
    glm::vec2 origin{0.f, 0.f};
    if (world.HasComponent<TransformComponent>(entity)) {
        auto& transform = world.GetComponent<TransformComponent>(entity);
        origin = transform.position;
        transform.position = target;
    }
    if (!world.HasComponent<RigidbodyComponent>(entity)) return;
    ForceManager::Instance().CancelForces(entity);
    auto& body = world.GetComponent<RigidbodyComponent>(entity);
    body.acceleration = {0.f, 0.f};
    body.velocity = {0.f, 0.f};
    const glm::vec2 jump = target - origin;
    const glm::vec2 push = (jump == glm::vec2{0.f, 0.f}) ? jump : jump / glm::length(jump) * TELEPORT_PUSH;
    ForceManager::Instance().AddForce(entity, push);
}

}  // namespace Vantor
