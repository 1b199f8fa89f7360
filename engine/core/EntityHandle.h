#pragma once
// A reference to an entity that stays safe across frames. An id is reused once its entity is
// destroyed; the handle also keeps the id's generation (how many times the id had been handed
// out when the handle was made), so a handle to a destroyed entity, or to an id that now
// belongs to another entity, resolves to NO_ENTITY instead of to the wrong object.
#include <cstdint>

#include "Types.h"

namespace Vantor {

struct EntityHandle {
    Entity id = NO_ENTITY;
    std::uint32_t generation = 0;

    bool operator==(const EntityHandle&) const = default;
};

}  // namespace Vantor
