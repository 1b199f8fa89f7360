#include "Registry.h"

#include "editor/EditorSystem.h"
#include "editor/PickingSystem.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/AnimationSystem.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/FadeSystem.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/LightingSystem.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/MaskingSystem.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/CircleCollisionSystem.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionSystem.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "game/CameraComponent.h"
#include "game/CameraSystem.h"
#include "game/CursorComponent.h"
#include "game/CursorSystem.h"
#include "game/DebugDrawSystem.h"
#include "game/LogicComponent.h"
#include "game/LogicSystem.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"
#include "game/StatsComponent.h"
#include "game/UISystem.h"

namespace Vantor {

namespace {

// Registers T as the next type id, so a type registered out of order or a missing one fails
// to compile instead of shifting the ids that level files store.
template <typename T, ComponentType Expected>
void Register(EcsWorld& world, RecordForm record = {}) {
    static_assert(GetComponentType<T>() == Expected, "component types are registered in type-id order");
    world.RegisterComponent<T>(record);
}

}  // namespace

// The record names are the keys of the entity records in level and prefab files.
void RegisterComponents(EcsWorld& world) {
    Register<SpriteComponent, 0>(world, {.name = "Sprite"});
    Register<RigidbodyComponent, 1>(world, {.name = "Rigidbody"});
    Register<TransformComponent, 2>(world, {.name = "Transform"});
    Register<CircleCollider2DComponent, 3>(world, {.name = "BoundingCircle"});
    Register<BoxCollider2DComponent, 4>(world, {.name = "BoxCollider"});
    Register<PlayerControllerComponent, 5>(world, {.name = "PlayerController"});
    Register<LogicComponent, 6>(world, {.name = "LogicComponent"});
    Register<StatsComponent, 7>(world, {.name = "StatsComponent"});
    Register<AnimationComponent, 8>(world, {.name = "Animation"});
    Register<CameraComponent, 9>(world, {.name = "Camera"});
    Register<AudioEmitterComponent, 10>(world, {.name = "Audio"});
    Register<UIComponent, 11>(world, {.name = "UI"});
    Register<CursorComponent, 12>(world, {.name = "Cursor"});
    Register<ColliderComponent, 13>(world, {.name = "Collider"});
    Register<TextComponent, 14>(world, {.name = "Text"});
    Register<BackgroundComponent, 15>(world, {.name = "Background"});
    Register<ParticleEmitterComponent, 16>(world, {.name = "Particle Emitter"});
    // Particles are made by their emitter at run time: the record only marks one.
    Register<ParticleComponent, 17>(world, {.name = "Particle", .writesBody = false});
    Register<MaskingComponent, 18>(world, {.name = "Masking"});
    Register<FadeComponent, 19>(world, {.name = "FADE"});
    Register<LightComponent, 20>(world, {.name = "LIGHT"});
    Register<ForegroundComponent, 21>(world, {.name = "Foreground"});
    // A soul writes no record of its own but reads (and skips) a body when its bit is set.
    Register<SoulComponent, 22>(world);
    // Rebuilt at run time, never kept in files: the painted tiles (stored under the level's
    // "Tileset" key), the parent link (stored as the parent index) and the save marker.
    Register<TileMapComponent, 23>(world, {.stored = false});
    Register<ChildComponent, 24>(world, {.stored = false});
    Register<SaveComponent, 25>(world, {.stored = false});
    static_assert(COMPONENT_TYPE_COUNT == 26, "every component type is registered above");
}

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
    world.RegisterSystem<ParentChildSystem>();
    world.RegisterSystem<EditorSystem>();
}

}  // namespace Vantor
