#include "InspectorRules.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/physics/Shapes.h"
#include "game/CameraComponent.h"
#include "game/CursorComponent.h"
#include "game/LogicComponent.h"
#include "game/SceneManager.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"

namespace Vantor {

float FieldRange::Clamp(float value) const { return Bounded() ? std::clamp(value, min, max) : value; }

FileRecord MakeFileRecord(const std::string& folderPath, const std::string& name) {
    FileRecord record;
    record.name = name;
    record.path = folderPath + "/" + name;
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) record.extension = name.substr(dot + 1);
    return record;
}

bool IsTextureFile(const FileRecord& file) { return file.extension == "png" || file.extension == "bmp"; }

bool IsSoundFile(const FileRecord& file) { return file.extension == "ogg" || file.extension == "wav"; }

bool DropSoundFile(AudioEmitterComponent& emitter, const FileRecord& file) {
    if (!IsSoundFile(file)) return false;
    emitter.soundPath = file.path;
    return true;
}

std::string FileNameProblem(const std::string& name) {
    if (name.find_first_not_of(" \t") == std::string::npos) return "no name was given";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "a name may not contain \"/\" or \"\\\"";
    if (name.find("..") != std::string::npos) return "a name may not contain \"..\"";
    if (name.find(';') != std::string::npos) return "a name may not contain \";\"";
    return {};
}

std::int32_t ParseTypedInt(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    if (first != last && *first == '+') ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() ? value : 0;
}

bool BeginsWith(const std::string& text, const std::string& prefix) { return text.starts_with(prefix); }

float ShareOfFrame(double microseconds, float frameSeconds) {
    constexpr double MICROSECONDS_PER_SECOND = 1000000.0;
    constexpr double PERCENT = 100.0;
    const double seconds = microseconds / MICROSECONDS_PER_SECOND;
    return static_cast<float>(frameSeconds > 0.f ? seconds / frameSeconds * PERCENT : seconds);
}

ReparentVerdict CheckReparent(Entity target, Entity dragged) {
    EcsWorld& world = World();
    if (!world.IsAlive(target) || !world.IsAlive(dragged)) return ReparentVerdict::NotAlive;
    if (target == dragged) return ReparentVerdict::SameEntity;
    auto parentChild = world.GetSystem<ParentChildSystem>();
    if (parentChild && !parentChild->CanSetParent(target, dragged)) return ReparentVerdict::WouldCycle;
    return ReparentVerdict::Accepted;
}

void SettleMass(RigidbodyComponent& body) {
    body.mass = Ranges::MASS.Clamp(body.mass);
    body.invMass = body.isStatic ? 0.f : 1.f / body.mass;
}

namespace {

template <typename T>
bool Has(Entity entity) {
    return World().HasComponent<T>(entity);
}

template <typename T>
void AddDefault(Entity entity) {
    if (!Has<T>(entity)) World().AddComponent(entity, T{});
}

template <typename T>
void Remove(Entity entity) {
    if (Has<T>(entity)) World().RemoveComponent<T>(entity);
}

void AddColliderShape(Entity entity, bool circle) {
    if (circle)
        AddDefault<CircleCollider2DComponent>(entity);
    else
        AddDefault<BoxCollider2DComponent>(entity);
    if (!Has<ColliderComponent>(entity))
        World().AddComponent(entity, ColliderComponent(MakeDefaultShape(circle ? ShapeType::Circle : ShapeType::Box)));
}

}  // namespace

void RemoveColliderShape(Entity entity, bool circle) {
    if (circle)
        Remove<CircleCollider2DComponent>(entity);
    else
        Remove<BoxCollider2DComponent>(entity);
    const bool otherLeft = circle ? Has<BoxCollider2DComponent>(entity) : Has<CircleCollider2DComponent>(entity);
    if (!otherLeft) Remove<ColliderComponent>(entity);
}

const char* ItemLabel(ComponentItem item) {
    switch (item) {
    case ComponentItem::Sprite: return "Sprite Component";
    case ComponentItem::Animation: return "Animation Component";
    case ComponentItem::Fade: return "Fade Component";
    case ComponentItem::Transform: return "Transform Component";
    case ComponentItem::PlayerController: return "Player Controller Component";
    case ComponentItem::Logic: return "Logic Component";
    case ComponentItem::Cursor: return "Cursor Component";
    case ComponentItem::ParticleEmitter: return "Particle Emitter Component";
    case ComponentItem::Foreground: return "Foreground Component";
    case ComponentItem::Background: return "Background Component";
    case ComponentItem::Masking: return "Masking Component";
    case ComponentItem::Light: return "Light Component";
    case ComponentItem::Soul: return "Soul Component";
    case ComponentItem::CircleCollider: return "Circle Collider";
    case ComponentItem::BoxCollider: return "Box Collider 2D";
    case ComponentItem::Rigidbody: return "RigidBody";
    case ComponentItem::Camera: return "Camera";
    case ComponentItem::Sound: return "Sound";
    case ComponentItem::UI: return "UI";
    case ComponentItem::Text: return "Text";
    }
    return "";
}

bool HasItem(Entity entity, ComponentItem item) {
    switch (item) {
    case ComponentItem::Sprite: return Has<SpriteComponent>(entity);
    case ComponentItem::Animation: return Has<AnimationComponent>(entity);
    case ComponentItem::Fade: return Has<FadeComponent>(entity);
    case ComponentItem::Transform: return Has<TransformComponent>(entity);
    case ComponentItem::PlayerController: return Has<PlayerControllerComponent>(entity);
    case ComponentItem::Logic: return Has<LogicComponent>(entity);
    case ComponentItem::Cursor: return Has<CursorComponent>(entity);
    case ComponentItem::ParticleEmitter: return Has<ParticleEmitterComponent>(entity);
    case ComponentItem::Foreground: return Has<ForegroundComponent>(entity);
    case ComponentItem::Background: return Has<BackgroundComponent>(entity);
    case ComponentItem::Masking: return Has<MaskingComponent>(entity);
    case ComponentItem::Light: return Has<LightComponent>(entity);
    case ComponentItem::Soul: return Has<SoulComponent>(entity);
    case ComponentItem::CircleCollider: return Has<CircleCollider2DComponent>(entity);
    case ComponentItem::BoxCollider: return Has<BoxCollider2DComponent>(entity);
    case ComponentItem::Rigidbody: return Has<RigidbodyComponent>(entity);
    case ComponentItem::Camera: return Has<CameraComponent>(entity);
    case ComponentItem::Sound: return Has<AudioEmitterComponent>(entity);
    case ComponentItem::UI: return Has<UIComponent>(entity);
    case ComponentItem::Text: return Has<TextComponent>(entity);
    }
    return false;
}

void AddItem(Entity entity, ComponentItem item) {
    if (!World().IsAlive(entity) || HasItem(entity, item)) return;
    switch (item) {
    case ComponentItem::Sprite:
        AddDefault<SpriteComponent>(entity);
        World().GetComponent<SpriteComponent>(entity).Deserialize(DEFAULT_SPRITE_TEXT);
        break;
    case ComponentItem::Animation: AddDefault<AnimationComponent>(entity); break;
    case ComponentItem::Fade: AddDefault<FadeComponent>(entity); break;
    case ComponentItem::Transform: AddDefault<TransformComponent>(entity); break;
    case ComponentItem::PlayerController: AddDefault<PlayerControllerComponent>(entity); break;
    case ComponentItem::Logic:
        AddDefault<LogicComponent>(entity);
        AddDefault<StatsComponent>(entity);
        break;
    case ComponentItem::Cursor: AddDefault<CursorComponent>(entity); break;
    case ComponentItem::ParticleEmitter: AddDefault<ParticleEmitterComponent>(entity); break;
    case ComponentItem::Foreground: AddDefault<ForegroundComponent>(entity); break;
    case ComponentItem::Background: AddDefault<BackgroundComponent>(entity); break;
    case ComponentItem::Masking: AddDefault<MaskingComponent>(entity); break;
    case ComponentItem::Light: AddDefault<LightComponent>(entity); break;
    case ComponentItem::Soul: AddDefault<SoulComponent>(entity); break;
    case ComponentItem::CircleCollider: AddColliderShape(entity, true); break;
    case ComponentItem::BoxCollider: AddColliderShape(entity, false); break;
    case ComponentItem::Rigidbody: AddDefault<RigidbodyComponent>(entity); break;
    case ComponentItem::Camera: AddDefault<CameraComponent>(entity); break;
    case ComponentItem::Sound: AddDefault<AudioEmitterComponent>(entity); break;
    case ComponentItem::UI: AddDefault<UIComponent>(entity); break;
    case ComponentItem::Text: AddDefault<TextComponent>(entity); break;
    }
}

void RemoveItem(Entity entity, ComponentItem item) {
    if (!World().IsAlive(entity)) return;
    switch (item) {
    case ComponentItem::Sprite: Remove<SpriteComponent>(entity); break;
    case ComponentItem::Animation: Remove<AnimationComponent>(entity); break;
    case ComponentItem::Fade: Remove<FadeComponent>(entity); break;
    case ComponentItem::Transform: Remove<TransformComponent>(entity); break;
    case ComponentItem::PlayerController: Remove<PlayerControllerComponent>(entity); break;
    case ComponentItem::Logic:
        Remove<LogicComponent>(entity);
        Remove<StatsComponent>(entity);
        break;
    case ComponentItem::Cursor: Remove<CursorComponent>(entity); break;
    case ComponentItem::ParticleEmitter: Remove<ParticleEmitterComponent>(entity); break;
    case ComponentItem::Foreground: Remove<ForegroundComponent>(entity); break;
    case ComponentItem::Background: Remove<BackgroundComponent>(entity); break;
    case ComponentItem::Masking: Remove<MaskingComponent>(entity); break;
    case ComponentItem::Light: Remove<LightComponent>(entity); break;
    case ComponentItem::Soul: Remove<SoulComponent>(entity); break;
    case ComponentItem::CircleCollider: RemoveColliderShape(entity, true); break;
    case ComponentItem::BoxCollider: RemoveColliderShape(entity, false); break;
    case ComponentItem::Rigidbody: Remove<RigidbodyComponent>(entity); break;
    case ComponentItem::Camera: Remove<CameraComponent>(entity); break;
    case ComponentItem::Sound: Remove<AudioEmitterComponent>(entity); break;
    case ComponentItem::UI: Remove<UIComponent>(entity); break;
    case ComponentItem::Text: Remove<TextComponent>(entity); break;
    }
}

}  // namespace Vantor
