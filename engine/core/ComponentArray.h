#pragma once
// Packed storage for one component type.
//
// Slots 0 .. size-1 hold live components without holes; removing a component moves the
// last one into the hole. The entity -> slot map is a flat table indexed by entity, so
// reaching a component is one indexed load.
#include <cassert>
#include <cstdint>
#include <memory>

#include "Types.h"

namespace Vantor {

class BaseComponentArray {
public:
    virtual ~BaseComponentArray() = default;
    // Inserts a copy of `from`'s component for `to`, when `from` has one.
    virtual void CopyComponent(Entity from, Entity to) = 0;
    // Removes the entity's component, when it has one.
    virtual void EntityDestroyed(Entity entity) = 0;
};

template <typename T>
class ComponentArray final : public BaseComponentArray {
public:
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;

    ComponentArray()
        : components(new T[MAX_ENTITIES]),
          entityToIndex(new std::uint32_t[MAX_ENTITIES]),
          indexToEntity(new Entity[MAX_ENTITIES]) {
        for (std::uint32_t i = 0; i < MAX_ENTITIES; ++i) {
            entityToIndex[i] = NO_INDEX;
            indexToEntity[i] = NO_ENTITY;
        }
    }

    bool Has(Entity entity) const { return entity < MAX_ENTITIES && entityToIndex[entity] != NO_INDEX; }

    // Adding a second component for the same entity replaces the first instead of
    // leaving an orphaned slot behind.
    void InsertData(Entity entity, const T& component) {
        assert(entity < MAX_ENTITIES);
        if (Has(entity)) {
            components[entityToIndex[entity]] = component;
            return;
        }
        const std::uint32_t index = static_cast<std::uint32_t>(size);
        entityToIndex[entity] = index;
        indexToEntity[index] = entity;
        components[index] = component;
        ++size;
    }

    // Removing a component the entity does not have leaves everything untouched.
    void RemoveData(Entity entity) {
        if (size == 0 || !Has(entity)) return;
        const std::uint32_t index = entityToIndex[entity];
        const std::uint32_t last = static_cast<std::uint32_t>(size - 1);
        if (index != last) components[index] = components[last];
        const Entity moved = indexToEntity[last];
        entityToIndex[moved] = index;
        indexToEntity[index] = moved;
        entityToIndex[entity] = NO_INDEX;
        indexToEntity[last] = NO_ENTITY;
        --size;
    }

    // Asking for a component the entity lacks is a caller bug: it asserts in debug builds
    // and hands back a scratch value in release builds, so no other entity's data is touched.
    T& GetData(Entity entity) {
        if (!Has(entity)) {
            assert(!"GetData on an entity without this component");
            scratch = T{};
            return scratch;
        }
        return components[entityToIndex[entity]];
    }

    void EntityDestroyed(Entity entity) override { RemoveData(entity); }

    void CopyComponent(Entity from, Entity to) override {
        if (!Has(from)) return;
        const T copy = components[entityToIndex[from]];
        InsertData(to, copy);
    }

    std::uint64_t Size() const { return size; }
    // Slot access, for iteration over the packed components.
    T& At(std::uint32_t index) { return components[index]; }
    Entity EntityAt(std::uint32_t index) const { return indexToEntity[index]; }

private:
    std::unique_ptr<T[]> components;
    std::unique_ptr<std::uint32_t[]> entityToIndex;
    std::unique_ptr<Entity[]> indexToEntity;
    std::uint64_t size = 0;
    T scratch{};
};

}  // namespace Vantor
