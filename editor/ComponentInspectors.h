#pragma once
// The fields of each component in the inspector, one function per component type. Which
// component gets a section, under which header and in which order, is the component
// table's business (ComponentTable.h).
#include "engine/core/Types.h"

namespace Vantor {

class AnimationComponent;
class AudioEmitterComponent;
class BackgroundComponent;
class BoxCollider2DComponent;
class CameraComponent;
class ChildComponent;
class CircleCollider2DComponent;
class ColliderComponent;
class FadeComponent;
class ForegroundComponent;
class LightComponent;
class LogicComponent;
class MaskingComponent;
class ParticleEmitterComponent;
class PlayerControllerComponent;
class RigidbodyComponent;
class SoulComponent;
class SpriteComponent;
class StatsComponent;
class TextComponent;
class TransformComponent;
class UIComponent;

// The entity's placement: its offsets from its parent when it has one, else its transform
// (whose children follow an edit). The entity has a transform.
void InspectPlacement(Entity entity);
void InspectTransform(TransformComponent& transform);
void InspectChild(ChildComponent& child);

void InspectSprite(SpriteComponent& sprite);
void InspectAnimation(AnimationComponent& animation);
void InspectFade(FadeComponent& fade);
void InspectMasking(MaskingComponent& masking);
void InspectLight(LightComponent& light);
void InspectText(TextComponent& text);
void InspectUI(UIComponent& ui);
void InspectBackground(BackgroundComponent& background);
void InspectForeground(ForegroundComponent& foreground);
void InspectParticleEmitter(ParticleEmitterComponent& emitter);

void InspectRigidbody(RigidbodyComponent& body);
void InspectBox(BoxCollider2DComponent& box);
void InspectCircle(CircleCollider2DComponent& circle);
// The collider the shapes of an entity share.
void InspectCollider(ColliderComponent& collider);
void InspectPlayerController(PlayerControllerComponent& controller);

void InspectCamera(CameraComponent& camera);
void InspectLogic(LogicComponent& logic);
void InspectStats(StatsComponent& stats);
// Shows the souls' counts (the component has no fields).
void InspectSoul(SoulComponent& soul);

void InspectSound(AudioEmitterComponent& emitter);

}  // namespace Vantor
