#include "EntityManager.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace Vantor {

EntityManager::EntityManager()
    : freeIds(new Entity[MAX_ENTITIES]),
      signatures(new Signature[MAX_ENTITIES]),
      alive(new bool[MAX_ENTITIES]()),
      generations(new std::uint32_t[MAX_ENTITIES]()) {
    activeEntities.reserve(MAX_ENTITIES);
    ResetEntityIds();
}

void EntityManager::ResetEntityIds() {
    freeHead = 0;
    freeCount = 0;
    for (std::uint32_t id = 0; id < MAX_ENTITIES; ++id) PushFreeId(static_cast<Entity>(id));
}

void EntityManager::PushFreeId(Entity entity) {
    // A full queue means the id is already free somewhere in it; never overflow the ring.
    if (freeCount == MAX_ENTITIES) return;
    freeIds[(freeHead + freeCount) % MAX_ENTITIES] = entity;
    ++freeCount;
}

Entity EntityManager::CreateEntity() {
    if (livingCount < 0 || livingCount > static_cast<std::int32_t>(MAX_ENTITIES))
        livingCount = static_cast<std::int32_t>(activeEntities.size());
    // All 65535 identifiers in use: there is no identifier to give.
    if (freeCount == 0) return NO_ENTITY;
    const Entity entity = freeIds[freeHead];
    freeHead = (freeHead + 1) % MAX_ENTITIES;
    --freeCount;
    ++livingCount;
    activeEntities.push_back(entity);
    Born(entity);
    return entity;
}

void EntityManager::Born(Entity entity) {
    alive[entity] = true;
    ++generations[entity];
    ++livingInPage[entity / HIERARCHY_PAGE_SIZE];
}

std::uint32_t EntityManager::HierarchyPageCount() const {
    return static_cast<std::uint32_t>(
        std::count_if(hierarchyPages.begin(), hierarchyPages.end(), [](const auto& page) { return page != nullptr; }));
}

Entity EntityManager::ReviveEntity(Entity entity, std::size_t activeIndex) {
    if (entity >= MAX_ENTITIES || alive[entity]) return NO_ENTITY;
    std::uint32_t position = 0;
    while (position < freeCount && FreeIdAt(position) != entity) ++position;
    if (position == freeCount) return NO_ENTITY;
    // Close the gap by moving the ids queued after it one place forward.
    for (; position + 1 < freeCount; ++position)
        freeIds[(freeHead + position) % MAX_ENTITIES] = freeIds[(freeHead + position + 1) % MAX_ENTITIES];
    --freeCount;
    ++livingCount;
    activeEntities.insert(activeEntities.begin() + static_cast<std::ptrdiff_t>(std::min(activeIndex, activeEntities.size())),
                          entity);
    Born(entity);
    return entity;
}

void EntityManager::DestroyEntity(Entity entity) {
    // Destroying a dead entity would put its id into the free queue twice and later hand
    // the same id to two entities; it is ignored instead.
    if (entity >= MAX_ENTITIES || !alive[entity]) return;
    signatures[entity].reset();
    ++signatureChanges;
    // Search from the back: whole-scene teardown destroys the newest entity first.
    auto found = std::find(activeEntities.rbegin(), activeEntities.rend(), entity);
    if (found != activeEntities.rend()) activeEntities.erase(std::next(found).base());
    alive[entity] = false;
    PushFreeId(entity);
    --livingCount;
    // The records of a page without living entities are dead ones', which nothing reads.
    if (--livingInPage[entity / HIERARCHY_PAGE_SIZE] == 0) hierarchyPages[entity / HIERARCHY_PAGE_SIZE].reset();
}

}  // namespace Vantor
