#pragma once
// Owns one packed array per registered component type, indexed by type id.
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

    template <typename T>
    bool IsRegistered() const {
        const ComponentType id = GetComponentType<T>();
        return id < arrays.size() && arrays[id] != nullptr;
    }

    // Calls `visit(array)` for every registered array in id order.
    template <typename Visit>
    void ForEachArray(Visit&& visit) {
        for (auto& array : arrays)
            if (array) visit(*array);
    }

    // Removes the entity's component from every array that holds one, in id order.
    void EntityDestroyed(Entity entity) {
        for (auto& array : arrays)
            if (array && array->Has(entity)) array->EntityDestroyed(entity);
    }

private:
    std::vector<std::shared_ptr<BaseComponentArray>> arrays;
};

}  // namespace Vantor
