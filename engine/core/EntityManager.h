#pragma once
// Hands out entity identifiers first-in-first-out and keeps each entity's signature and
// hierarchy record. The small per-id tables are allocated once; hierarchy records (names,
// tags, children) come in pages made the first time an id of the page asks for its record
// and given back when the last living entity of the page is destroyed. Since ids are handed
// out first-in-first-out, the short-lived entities of a long play (particles, effects) sweep
// the whole id range; the records follow the living entities instead.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Types.h"

namespace Vantor {

class EntityManager {
public:
    EntityManager();

    Entity CreateEntity();
    // Hands out the free id `entity` itself, placed at `activeIndex` of the active list (its
    // end when beyond), so an undone deletion puts the entity back as it was; the other free
    // ids keep their order. NO_ENTITY when the id is not free. Searches the free queue.
    Entity ReviveEntity(Entity entity, std::size_t activeIndex);
    void DestroyEntity(Entity entity);

    Signature GetSignature(Entity entity) const { return signatures[entity]; }
    void SetSignature(Entity entity, Signature signature) {
        signatures[entity] = signature;
        ++signatureChanges;
    }
    HierarchyInfo& GetHierarchyInfo(Entity entity) {
        std::unique_ptr<HierarchyInfo[]>& page = hierarchyPages[entity / HIERARCHY_PAGE_SIZE];
        if (!page) page = std::make_unique<HierarchyInfo[]>(HIERARCHY_PAGE_SIZE);
        return page[entity % HIERARCHY_PAGE_SIZE];
    }

    // Hierarchy pages allocated now (each covers HIERARCHY_PAGE_SIZE identifiers).
    std::uint32_t HierarchyPageCount() const;

    // Refills the free-id queue with 0, 1, ..., 65534 so the next entities start at 0.
    void ResetEntityIds();

    const std::vector<Entity>& GetActiveEntities() const { return activeEntities; }
    bool IsAlive(Entity entity) const { return entity < MAX_ENTITIES && alive[entity]; }
    std::int32_t LivingCount() const { return livingCount; }
    std::uint32_t FreeIdCount() const { return freeCount; }
    // The id that the free-id queue holds at `position` from the front (for tests and tools).
    Entity FreeIdAt(std::uint32_t position) const { return freeIds[(freeHead + position) % MAX_ENTITIES]; }
    // Counts every signature change and destruction, so a system that hands control to event
    // listeners can tell cheaply whether any entity's components changed meanwhile.
    std::uint64_t SignatureChangeCount() const { return signatureChanges; }
    // How many times the id has been handed out; tells a reused id from its previous holder.
    std::uint32_t Generation(Entity entity) const { return entity < MAX_ENTITIES ? generations[entity] : 0; }

private:
    void PushFreeId(Entity entity);
    void Born(Entity entity);

    // Ring buffer holding the free-id queue.
    std::unique_ptr<Entity[]> freeIds;
    std::uint32_t freeHead = 0;
    std::uint32_t freeCount = 0;

    std::unique_ptr<Signature[]> signatures;
    static constexpr std::uint32_t HIERARCHY_PAGE_SIZE = 1024;
    static constexpr std::uint32_t HIERARCHY_PAGE_COUNT = (MAX_ENTITIES + HIERARCHY_PAGE_SIZE) / HIERARCHY_PAGE_SIZE;
    std::array<std::unique_ptr<HierarchyInfo[]>, HIERARCHY_PAGE_COUNT> hierarchyPages;
    // Living entities per hierarchy page.
    std::array<std::uint32_t, HIERARCHY_PAGE_COUNT> livingInPage{};
    std::unique_ptr<bool[]> alive;
    std::vector<Entity> activeEntities;
    std::int32_t livingCount = 0;
    std::unique_ptr<std::uint32_t[]> generations;
    std::uint64_t signatureChanges = 0;
};

}  // namespace Vantor
