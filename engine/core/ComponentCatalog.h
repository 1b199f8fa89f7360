#pragma once
// What the engine knows of each registered component type without naming it: how the type
// appears in the entity records of level and prefab files, and how to make, add, read and
// remove one. EcsWorld::RegisterComponent fills it, so the record code below the game handles
// every type the game registers.
#include <array>
#include <memory>

#include "BaseComponent.h"
#include "Types.h"

namespace Vantor {

class EcsWorld;

// How a component type appears in an entity record.
struct RecordForm {
    // Written as name{body}; empty: the type writes no record of its own.
    const char* name = "";
    // False: the type is neither read from records nor kept in a stored signature.
    bool stored = true;
    // False: written as name{} because the body is rebuilt at run time.
    bool writesBody = true;
};

struct ComponentInfo {
    RecordForm record;
    std::unique_ptr<BaseComponent> (*make)() = nullptr;
    void (*add)(EcsWorld& world, Entity entity, const BaseComponent& component) = nullptr;
    BaseComponent& (*get)(EcsWorld& world, Entity entity) = nullptr;
    void (*remove)(EcsWorld& world, Entity entity) = nullptr;
};

class ComponentCatalog {
public:
    void Set(ComponentType type, const ComponentInfo& info) {
        infos[type] = info;
        registered.set(type);
        stored.set(type, info.record.stored);
    }
    // The type's entry, or null when no type with this id is registered.
    const ComponentInfo* Find(ComponentType type) const {
        return type < MAX_COMPONENTS && registered.test(type) ? &infos[type] : nullptr;
    }
    // The bits of the types whose membership files keep.
    Signature StoredSignature() const { return stored; }

private:
    std::array<ComponentInfo, MAX_COMPONENTS> infos{};
    Signature registered;
    Signature stored;
};

}  // namespace Vantor
