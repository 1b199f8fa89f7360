/*
 * Gives an EcsWorld its component types and its systems, one call per type. Neither function sets
 * a system's signature or calls Init here. The order of the system list is a contract with
 * SystemID, because events and the frame loop find a system by its number, which must equal its
 * position in the list.
 */
#include "Registry.h"

#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "editor/TileMapComponent.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/TransformComponent.h"
#include "game/CameraComponent.h"
#include "game/CursorComponent.h"
#include "game/LogicComponent.h"
#include "game/PlayerControllerComponent.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"
#include "game/UIComponent.h"
#include "editor/EditorSystem.h"
#include "editor/PickingSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/graphics/AnimationSystem.h"
#include "engine/graphics/DebugDrawSystem.h"
#include "engine/graphics/FadeSystem.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightingSystem.h"
#include "engine/graphics/MaskingSystem.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/CircleCollisionSystem.h"
#include "engine/physics/CollisionSystem.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/CameraSystem.h"
#include "game/CursorSystem.h"
#include "game/LogicSystem.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/SoulSystem.h"
#include "game/UISystem.h"

namespace Vantor {

// Adds the 26 component types, each once. A signature holds one bit per type, and
// SystemManager::EntityDestroyed walks it as 32 bits, so type numbers have to stay below 32.
void RegisterComponents(EcsWorld& world) {
    world.RegisterComponent<SpriteComponent>();
    world.RegisterComponent<RigidbodyComponent>();
    world.RegisterComponent<TransformComponent>();
    world.RegisterComponent<CircleCollider2DComponent>();
    world.RegisterComponent<BoxCollider2DComponent>();
    world.RegisterComponent<PlayerControllerComponent>();
    world.RegisterComponent<LogicComponent>();
    world.RegisterComponent<StatsComponent>();
    world.RegisterComponent<AnimationComponent>();
    world.RegisterComponent<CameraComponent>();
    world.RegisterComponent<AudioEmitterComponent>();
    world.RegisterComponent<UIComponent>();
    world.RegisterComponent<CursorComponent>();
    world.RegisterComponent<ColliderComponent>();
    world.RegisterComponent<TextComponent>();
    world.RegisterComponent<BackgroundComponent>();
    world.RegisterComponent<ParticleEmitterComponent>();
    world.RegisterComponent<ParticleComponent>();
    world.RegisterComponent<MaskingComponent>();
    world.RegisterComponent<FadeComponent>();
    world.RegisterComponent<LightComponent>();
    world.RegisterComponent<ForegroundComponent>();
    world.RegisterComponent<SoulComponent>();
    world.RegisterComponent<TileMapComponent>();
    world.RegisterComponent<ChildComponent>();
    world.RegisterComponent<SaveComponent>();
}

// Adds the 25 systems in SystemID order, 0 to 24. To insert one, give it the matching number in
// SystemID, shift the numbers after it and raise SYSTEM_COUNT, which sizes the per-system timing
// array. Init and Shutdown follow this order too, but the update order is written out in
// SystemManager::Update.
void RegisterSystems(EcsWorld& world) {
    world.RegisterSystem<InputManager>();
    world.RegisterSystem<LogicSystem>();
    world.RegisterSystem<SoulSystem>();
    world.RegisterSystem<ParticleSystem>();
    world.RegisterSystem<ParticleEmitterSystem>();
    world.RegisterSystem<CursorSystem>();
    world.RegisterSystem<PickingSystem>();
    world.RegisterSystem<PlayerControllerSystem>();
    world.RegisterSystem<MenuControllerSystem>();
    world.RegisterSystem<PhysicsSystem>();
    // SystemManager::Update does not run this one, yet it holds position 10: without this line
    // BoxCollisionSystem, id 11, would land there and fail the position check.
    world.RegisterSystem<CircleCollisionSystem>();
    world.RegisterSystem<BoxCollisionSystem>();
    world.RegisterSystem<CollisionSystem>();
    world.RegisterSystem<GraphicsSystem>();
    world.RegisterSystem<FadeSystem>();
    world.RegisterSystem<MaskingSystem>();
    world.RegisterSystem<AnimationSystem>();
    world.RegisterSystem<DebugDrawSystem>();
    world.RegisterSystem<FontSystem>();
    world.RegisterSystem<CameraSystem>();
    world.RegisterSystem<AudioSystem>();
    world.RegisterSystem<UISystem>();
    world.RegisterSystem<LightingSystem>();
    // Registered at position 23 but updated first in each pass of Update's step loop, so a place
    // in this list says nothing about when a system runs.
    world.RegisterSystem<ParentChildSystem>();
    // Last in the list and last in the frame; it updates only while editorEnabled is set.
    world.RegisterSystem<EditorSystem>();
}

}  // namespace Vantor
