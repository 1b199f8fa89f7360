#pragma once
// Owns one packed array per registered component type, indexed by type id.
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "ComponentArray.h"
#include "ComponentIds.h"

namespace Vantor {

class ComponentManager {
public:
    template <typename T>
    void RegisterComponent() {
        const ComponentType id = GetComponentType<T>();
        if (arrays.size() < static_cast<size_t>(id) + 1) arrays.resize(id + 1);
        arrays[id] = std::make_shared<ComponentArray<T>>();
    }

    template <typename T>
    ComponentArray<T>& GetComponentArray() {
        return static_cast<ComponentArray<T>&>(*arrays[GetComponentType<T>()]);
    }

    // Calls `visit(array)` for every registered array in id order.
    template <typename Visit>
    void ForEachArray(Visit&& visit) {
        for (auto& array : arrays)
            if (array) visit(*array);
    }

    // Removes the entity's component from the arrays of the types in `candidates` that hold
    // one, in id order.
    void EntityDestroyed(Entity entity, Signature candidates) {
        for (std::uint32_t bits = static_cast<std::uint32_t>(candidates.to_ulong()); bits != 0; bits &= bits - 1) {
            const auto type = static_cast<std::size_t>(std::countr_zero(bits));
            if (type < arrays.size() && arrays[type] && arrays[type]->Has(entity)) arrays[type]->EntityDestroyed(entity);
        }
    }

    // The types whose array holds a component for the entity.
    Signature Holding(Entity entity) const {
        Signature holding;
        for (std::size_t type = 0; type < arrays.size(); ++type)
            if (arrays[type] && arrays[type]->Has(entity)) holding.set(type);
        return holding;
    }

private:
    std::vector<std::shared_ptr<BaseComponentArray>> arrays;
};

}  // namespace Vantor
