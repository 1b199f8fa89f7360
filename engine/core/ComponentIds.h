#pragma once
// Component type ids. Signatures are stored in level files as integers, so every component
// type has a fixed id, given in its own header with VANTOR_COMPONENT_ID right after the
// class; the ids are part of the file format and never change. The composition root
// registers the types in id order and checks at compile time that none is missing.
#include "Types.h"

namespace Vantor {

template <typename T>
struct ComponentId;  // only component types given an id below their class have one

// Used inside namespace Vantor, after the component's class.
#define VANTOR_COMPONENT_ID(Type, Id)              \
    template <>                                     \
    struct ComponentId<Type> {                      \
        static constexpr ComponentType value = Id;  \
    };

// The number of component types the file format knows.
constexpr ComponentType COMPONENT_TYPE_COUNT = 26;

template <typename T>
constexpr ComponentType GetComponentType() {
    return ComponentId<T>::value;
}

}  // namespace Vantor
