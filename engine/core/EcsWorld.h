#pragma once
// The one engine object: component storage, entities, systems and the deletion lists.
#include <functional>
#include <memory>
#include <vector>

#include "EntityHandle.h"
#include "ComponentCatalog.h"
#include "ComponentManager.h"
#include "EntityManager.h"
#include "EventDispatcher.h"
#include "SystemManager.h"

namespace Vantor {

// Work that other layers attach to entity destruction, so the core stays independent of them.
struct WorldHooks {
    // Called for every entity ProcessEntityDeletions destroys, before its hierarchy is reset
    // (the logic system releases the entity's scripts here).
    std::function<void(Entity)> entityDeleted;
    // Called first by DestroyAllEntities (the menus' own entities, the scripts).
    std::function<void()> beforeDestroyAll;
    // Called last by DestroyAllEntities (the scene's running object number).
    std::function<void()> afterDestroyAll;
};

class EcsWorld {
public:
    EcsWorld();

    Entity CreateEntity() { return entityManager->CreateEntity(); }
    // Brings a destroyed id back (see EntityManager::ReviveEntity).
    Entity ReviveEntity(Entity entity, std::size_t activeIndex) {
        return entityManager->ReviveEntity(entity, activeIndex);
    }
    void DestroyEntity(Entity entity);
    // An entity queued more than once before the deletions run is destroyed once.
    void QueueEntityDeletion(Entity entity);
    void ProcessEntityDeletions();
    void DestroyAllEntities();
    void ResetEntityIds() { entityManager->ResetEntityIds(); }

    // Gives the type its storage and its catalogue entry (how entity records show it).
    template <typename T>
    void RegisterComponent(RecordForm record = {}) {
        componentManager->RegisterComponent<T>();
        catalog.Set(GetComponentType<T>(), ComponentInfo{
            record,
            []() -> std::unique_ptr<BaseComponent> { return std::make_unique<T>(); },
            [](EcsWorld& world, Entity entity, const BaseComponent& component) {
                world.AddComponent<T>(entity, static_cast<const T&>(component));
            },
            [](EcsWorld& world, Entity entity) -> BaseComponent& { return world.GetComponent<T>(entity); },
            [](EcsWorld& world, Entity entity) { world.RemoveComponent<T>(entity); },
        });
    }
    const ComponentCatalog& Catalog() const { return catalog; }

    // Only the systems whose signature names T (or is empty) are visited. Every add sends an
    // EntChangeStateEvent addressed to NO_LISTENER; it is built and sent only when some
    // listener would hear it.
    template <typename T>
    void AddComponent(Entity entity, const T& component) {
        componentManager->GetComponentArray<T>().InsertData(entity, component);
        Signature signature = entityManager->GetSignature(entity);
        signature.set(GetComponentType<T>());
        entityManager->SetSignature(entity, signature);
        systemManager->EntityComponentAdded(entity, signature, GetComponentType<T>());
        if (dispatcher->Reaches(ComponentAddedReceivers())) {
            EntChangeStateEvent changed(entity);
            changed.receivers = ComponentAddedReceivers();
            dispatcher->DispatchEvent(changed);
        }
    }

    template <typename T>
    void RemoveComponent(Entity entity) {
        componentManager->GetComponentArray<T>().RemoveData(entity);
        Signature signature = entityManager->GetSignature(entity);
        signature.reset(GetComponentType<T>());
        entityManager->SetSignature(entity, signature);
        systemManager->EntityComponentRemoved(entity, GetComponentType<T>());
    }

    template <typename T>
    T& GetComponent(Entity entity) {
        return componentManager->GetComponentArray<T>().GetData(entity);
    }

    template <typename T>
    bool HasComponent(Entity entity) const {
        return entity < MAX_ENTITIES && entityManager->GetSignature(entity).test(GetComponentType<T>());
    }

    template <typename T>
    ComponentArray<T>& GetComponentArray() { return componentManager->GetComponentArray<T>(); }

    Signature GetSignature(Entity entity) const { return entityManager->GetSignature(entity); }
    // Sets the signature without touching the component storage (systems follow it).
    void SetSignature(Entity entity, Signature signature);
    const std::vector<Entity>& GetActiveEntities() const { return entityManager->GetActiveEntities(); }
    HierarchyInfo& GetHierarchyInfo(Entity entity) { return entityManager->GetHierarchyInfo(entity); }
    bool IsAlive(Entity entity) const { return entityManager->IsAlive(entity); }
    // A handle to the id's current holder (NO_ENTITY gives the empty handle).
    EntityHandle HandleOf(Entity entity) const { return {entity, entityManager->Generation(entity)}; }
    // The entity the handle was made for, or NO_ENTITY when it has been destroyed (even if its
    // id now belongs to another entity).
    Entity Resolve(EntityHandle handle) const {
        return entityManager->IsAlive(handle.id) && entityManager->Generation(handle.id) == handle.generation
                   ? handle.id
                   : NO_ENTITY;
    }

    // A system that gets its signature while entities live takes those that match it.
    template <typename T>
    std::shared_ptr<T> RegisterSystem() {
        auto system = systemManager->RegisterSystem<T>();
        MatchLivingEntities();
        return system;
    }
    template <typename T>
    void SetSystemSignature(Signature signature) {
        if (systemManager->SetSystemSignature<T>(signature)) MatchLivingEntities();
    }
    template <typename T>
    std::shared_ptr<T> GetSystem() const { return systemManager->GetSystem<T>(); }

    // Copies every component `from` has onto `to` and gives `to` the same signature.
    void CopyComponents(Entity from, Entity to);

    ComponentManager& Components() { return *componentManager; }
    EntityManager& Entities() { return *entityManager; }
    SystemManager& Systems() { return *systemManager; }

    std::vector<Entity> pendingDeletions;
    WorldHooks hooks;

private:
    // The receivers of the event every AddComponent sends.
    static Receivers ComponentAddedReceivers() { return Receivers().set(NO_LISTENER); }

    void MatchLivingEntities();

    ComponentCatalog catalog;
    std::unique_ptr<ComponentManager> componentManager;
    std::unique_ptr<EntityManager> entityManager;
    std::unique_ptr<SystemManager> systemManager;
    EventDispatcher* dispatcher;
    // Component storage follows the signature bits everywhere but through SetSignature, which
    // may leave an entity holding a component its signature lacks. The types where that ever
    // happened are remembered, so destroying an entity still empties every slot it holds
    // while visiting only its own types otherwise.
    Signature strayComponents;
};

// The process-wide world, created on first use.
EcsWorld& World();

// Builds a signature from component types: MakeSignature<TransformComponent, SpriteComponent>().
template <typename... Components>
Signature MakeSignature() {
    Signature signature;
    (signature.set(GetComponentType<Components>()), ...);
    return signature;
}

}  // namespace Vantor
