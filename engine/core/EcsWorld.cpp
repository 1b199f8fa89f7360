/*
 * Carries out the world operations that must keep component storage, entity records and system
 * membership in step. Deletions are queued first; ProcessEntityDeletions later unlinks each entity
 * from its parent and children, runs the hook and destroys it. SetSignature can part storage from
 * signature, and DestroyEntity makes up for that with strayComponents.
 */
#include "EcsWorld.h"

#include <algorithm>

namespace Vantor {

EcsWorld& World() {
    static EcsWorld world;
    return world;
}

EcsWorld::EcsWorld()
    : componentManager(std::make_unique<ComponentManager>()),
      entityManager(std::make_unique<EntityManager>()),
      systemManager(std::make_unique<SystemManager>()),
      dispatcher(&EventDispatcher::Instance()) {}

void EcsWorld::DestroyEntity(Entity entity) {
    if (!entityManager->IsAlive(entity)) return;
    // Read before EntityManager::DestroyEntity clears it; storage and systems below need the old
    // bits to find what to remove.
    const Signature signature = entityManager->GetSignature(entity);
    entityManager->DestroyEntity(entity);
    componentManager->EntityDestroyed(entity, signature | strayComponents);
    systemManager->EntityDestroyed(entity, signature);
}

void EcsWorld::MatchLivingEntities() {
    for (Entity entity : entityManager->GetActiveEntities())
        systemManager->EntitySignatureChanged(entity, entityManager->GetSignature(entity));
}

void EcsWorld::QueueEntityDeletion(Entity entity) {
    if (std::find(pendingDeletions.begin(), pendingDeletions.end(), entity) != pendingDeletions.end()) return;
    pendingDeletions.push_back(entity);
}

void EcsWorld::ProcessEntityDeletions() {
    std::vector<Entity> orphans;
    // Work on a copy: a hook may queue more deletions, which wait for the next frame.
    const std::vector<Entity> batch = std::move(pendingDeletions);
    // A moved-from vector has unspecified contents, so it is emptied before hooks queue into it.
    pendingDeletions.clear();
    for (Entity entity : batch) {
        if (!entityManager->IsAlive(entity)) continue;
        HierarchyInfo& info = entityManager->GetHierarchyInfo(entity);
        for (Entity child : info.children) {
            entityManager->GetHierarchyInfo(child).parent = NO_ENTITY;
            orphans.push_back(child);
        }
        info.children.clear();
        if (info.parent != NO_ENTITY) {
            auto& siblings = entityManager->GetHierarchyInfo(info.parent).children;
            auto found = std::find(siblings.begin(), siblings.end(), entity);
            if (found != siblings.end()) siblings.erase(found);
        }
        if (hooks.entityDeleted) hooks.entityDeleted(entity);
        // Reset before DestroyEntity, which may free the record's page; asking for the record
        // afterwards would allocate that page again.
        entityManager->GetHierarchyInfo(entity) = HierarchyInfo{};
        DestroyEntity(entity);
    }
    // Children die one generation per frame.
    for (Entity orphan : orphans) QueueEntityDeletion(orphan);
}

void EcsWorld::DestroyAllEntities() {
    if (hooks.beforeDestroyAll) hooks.beforeDestroyAll();
    while (!entityManager->GetActiveEntities().empty()) {
        const Entity last = entityManager->GetActiveEntities().back();
        // A reused id must not inherit the dead entity's name, parent or children.
        entityManager->GetHierarchyInfo(last) = HierarchyInfo{};
        DestroyEntity(last);
    }
    if (hooks.afterDestroyAll) hooks.afterDestroyAll();
}

void EcsWorld::SetSignature(Entity entity, Signature signature) {
    // Compares actual storage with the new bits: an entity holding types 1 and 3 that gets only
    // bit 3 adds type 1 to strayComponents.
    strayComponents |= componentManager->Holding(entity) & ~signature;
    entityManager->SetSignature(entity, signature);
    systemManager->EntitySignatureChanged(entity, signature);
}

void EcsWorld::CopyComponents(Entity from, Entity to) {
    componentManager->ForEachArray([from, to](BaseComponentArray& array) { array.CopyComponent(from, to); });
    // A component that `to` still holds and `from` lacks is recorded as stray here.
    SetSignature(to, entityManager->GetSignature(from));
}

}  // namespace Vantor
