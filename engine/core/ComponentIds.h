#pragma once
// The fixed type id of every component. Signatures are stored in level files as integers,
// so these numbers are part of the file format and never change.
#include "Types.h"

namespace Vantor {

template <typename T>
struct ComponentId;  // only the component types listed below have an id

#define VANTOR_COMPONENT_ID(Type, Id)                          \
    class Type;                                                 \
    template <>                                                 \
    struct ComponentId<Type> {                                  \
        static constexpr ComponentType value = Id;              \
    };

VANTOR_COMPONENT_ID(SpriteComponent, 0)
VANTOR_COMPONENT_ID(RigidbodyComponent, 1)
VANTOR_COMPONENT_ID(TransformComponent, 2)
VANTOR_COMPONENT_ID(CircleCollider2DComponent, 3)
VANTOR_COMPONENT_ID(BoxCollider2DComponent, 4)
VANTOR_COMPONENT_ID(PlayerControllerComponent, 5)
VANTOR_COMPONENT_ID(LogicComponent, 6)
VANTOR_COMPONENT_ID(StatsComponent, 7)
VANTOR_COMPONENT_ID(AnimationComponent, 8)
VANTOR_COMPONENT_ID(CameraComponent, 9)
VANTOR_COMPONENT_ID(AudioEmitterComponent, 10)
VANTOR_COMPONENT_ID(UIComponent, 11)
VANTOR_COMPONENT_ID(CursorComponent, 12)
VANTOR_COMPONENT_ID(ColliderComponent, 13)
VANTOR_COMPONENT_ID(TextComponent, 14)
VANTOR_COMPONENT_ID(BackgroundComponent, 15)
VANTOR_COMPONENT_ID(ParticleEmitterComponent, 16)
VANTOR_COMPONENT_ID(ParticleComponent, 17)
VANTOR_COMPONENT_ID(MaskingComponent, 18)
VANTOR_COMPONENT_ID(FadeComponent, 19)
VANTOR_COMPONENT_ID(LightComponent, 20)
VANTOR_COMPONENT_ID(ForegroundComponent, 21)
VANTOR_COMPONENT_ID(SoulComponent, 22)
VANTOR_COMPONENT_ID(TileMapComponent, 23)
VANTOR_COMPONENT_ID(ChildComponent, 24)
VANTOR_COMPONENT_ID(SaveComponent, 25)

#undef VANTOR_COMPONENT_ID

constexpr ComponentType COMPONENT_TYPE_COUNT = 26;

template <typename T>
constexpr ComponentType GetComponentType() {
    return ComponentId<T>::value;
}

}  // namespace Vantor
