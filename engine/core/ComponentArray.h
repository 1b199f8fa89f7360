#pragma once
// Packed storage for one component type, sized by use.
//
// Slots 0 .. size-1 hold live components without holes; removing a component moves the
// last one into the hole. The entity -> slot map is a table of 4096-entry pages, allocated
// when an entity of that page first gets the component; each entry holds the slot index and
// the value's address. A page never written reads through one shared empty page, so reaching
// a component is a page load and an indexed load, with no branch on the page. A page whose
// last entity loses the component is given back (one is kept for the next page needed):
// entity ids are handed out first-in-first-out, so over a long play the ids of short-lived
// entities sweep the whole id range, and pages kept forever would end up covering it. The values
// live in fixed-size chunks allocated as the array grows, so memory follows the number of
// components rather than the number of identifiers, and a value never moves while it stays
// in its slot: a reference taken from GetData stays valid across later adds of the same
// type (a removal still moves the last value into the hole). A type with no fields
// (std::is_empty_v) stores no values at all, only which entities have it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "Assert.h"
#include "Types.h"

namespace Vantor {

// Which entities hold the type and where: the part of the storage that does not depend on
// the component's type. For each entity it keeps the slot index (for removal) and the
// address of the value (for reading: one page load and one indexed load).
class BaseComponentArray {
public:
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;
    static constexpr std::uint32_t PAGE_BITS = 12;
    static constexpr std::uint32_t PAGE_SIZE = 1u << PAGE_BITS;
    // Covers every identifier including NO_ENTITY, whose entries are never written.
    static constexpr std::uint32_t PAGE_COUNT = (MAX_ENTITIES + PAGE_SIZE) / PAGE_SIZE;

    BaseComponentArray() {
        indexPages.fill(EmptyIndexPage());
        valuePages.fill(EmptyValuePage());
    }
    BaseComponentArray(const BaseComponentArray&) = delete;
    BaseComponentArray& operator=(const BaseComponentArray&) = delete;
    virtual ~BaseComponentArray() = default;
    // Inserts a copy of `from`'s component for `to`, when `from` has one.
    virtual void CopyComponent(Entity from, Entity to) = 0;
    // Removes the entity's component, when it has one.
    virtual void EntityDestroyed(Entity entity) = 0;

    bool Has(Entity entity) const { return ValueOf(entity) != nullptr; }
    std::uint64_t Size() const { return owners.size(); }
    // The entity owning slot `index`, or NO_ENTITY past the live slots.
    Entity EntityAt(std::uint32_t index) const { return index < owners.size() ? owners[index] : NO_ENTITY; }
    // Entity pages in use (each covers PAGE_SIZE identifiers); the one kept spare is not counted.
    std::uint32_t PageCount() const {
        std::uint32_t count = 0;
        for (const auto& page : ownedPages) count += page != nullptr;
        return count;
    }

protected:
    std::uint32_t IndexOf(Entity entity) const { return indexPages[entity >> PAGE_BITS][entity & (PAGE_SIZE - 1)]; }
    void* ValueOf(Entity entity) const { return valuePages[entity >> PAGE_BITS][entity & (PAGE_SIZE - 1)]; }

    // Gives the entity the next slot, whose value the caller has built at `value`.
    void Claim(Entity entity, void* value) {
        const auto index = static_cast<std::uint32_t>(owners.size());
        owners.push_back(entity);
        Point(entity, index, value);
    }

    // Frees the entity's slot `index`: the last slot's owner takes it over, with its value
    // at `holeValue` (the caller moves it there). Returns the last slot's index.
    std::uint32_t Release(Entity entity, std::uint32_t index, void* holeValue) {
        const auto last = static_cast<std::uint32_t>(owners.size() - 1);
        const Entity moved = owners[last];
        owners[index] = moved;
        Point(moved, index, holeValue);
        Point(entity, NO_INDEX, nullptr);
        owners.pop_back();
        return last;
    }

private:
    struct Page {
        std::array<std::uint32_t, PAGE_SIZE> indices;
        std::array<void*, PAGE_SIZE> values;
        // Entries that point at a component.
        std::uint32_t used = 0;
    };

    // The pages every entry of which reads "no component"; never written.
    static const std::uint32_t* EmptyIndexPage() {
        static const std::array<std::uint32_t, PAGE_SIZE> empty = [] {
            std::array<std::uint32_t, PAGE_SIZE> page;
            page.fill(NO_INDEX);
            return page;
        }();
        return empty.data();
    }
    static void* const* EmptyValuePage() {
        static void* const empty[PAGE_SIZE] = {};
        return empty;
    }

    // Sets the entity's entries (NO_INDEX and nullptr clear them), making its page on first
    // use and giving the page back when its last entry is cleared.
    void Point(Entity entity, std::uint32_t index, void* value) {
        const std::uint32_t pageIndex = entity >> PAGE_BITS;
        const std::uint32_t entry = entity & (PAGE_SIZE - 1);
        std::unique_ptr<Page>& page = ownedPages[pageIndex];
        if (!page) {
            if (index == NO_INDEX) return;
            page = TakePage();
            indexPages[pageIndex] = page->indices.data();
            valuePages[pageIndex] = page->values.data();
        }
        const bool wasUsed = page->indices[entry] != NO_INDEX;
        page->indices[entry] = index;
        page->values[entry] = value;
        if (index != NO_INDEX) {
            page->used += wasUsed ? 0 : 1;
            return;
        }
        page->used -= wasUsed ? 1 : 0;
        if (page->used == 0) GiveBack(pageIndex);
    }

    // Every entry of a page given back reads "no component" again, so it is reused as it is.
    std::unique_ptr<Page> TakePage() {
        if (spare) return std::move(spare);
        auto page = std::make_unique<Page>();
        page->indices.fill(NO_INDEX);
        page->values.fill(nullptr);
        return page;
    }
    void GiveBack(std::uint32_t pageIndex) {
        indexPages[pageIndex] = EmptyIndexPage();
        valuePages[pageIndex] = EmptyValuePage();
        if (!spare) spare = std::move(ownedPages[pageIndex]);
        ownedPages[pageIndex].reset();
    }

    // Read through these; written through `ownedPages`, which own the allocated pages.
    std::array<const std::uint32_t*, PAGE_COUNT> indexPages{};
    std::array<void* const*, PAGE_COUNT> valuePages{};
    std::array<std::unique_ptr<Page>, PAGE_COUNT> ownedPages;
    std::unique_ptr<Page> spare;
    // Slot -> entity.
    std::vector<Entity> owners;
};

template <typename T>
class ComponentArray final : public BaseComponentArray {
public:
    ComponentArray() = default;
    ~ComponentArray() override {
        if constexpr (!IS_EMPTY) {
            for (std::uint32_t index = 0; index < Size(); ++index) Slot(index).~T();
            for (T* chunk : chunks)
                if (chunk) std::allocator<T>{}.deallocate(chunk, CHUNK_SIZE);
        }
    }

    // Adding a second component for the same entity replaces the first instead of
    // leaving an orphaned slot behind. NO_ENTITY has no slot.
    void InsertData(Entity entity, const T& component) {
        VANTOR_ASSERT(entity < MAX_ENTITIES, "a component was added to NO_ENTITY: check the entity before adding");
        if (T* value = static_cast<T*>(ValueOf(entity))) {
            if constexpr (!IS_EMPTY) *value = component;
        } else if constexpr (IS_EMPTY) {
            Claim(entity, &scratch);
        } else {
            // Built before the slot is claimed: `component` may be another slot's value.
            Claim(entity, new (Reserve(static_cast<std::uint32_t>(Size()))) T(component));
        }
    }

    // Removing a component the entity does not have leaves everything untouched.
    void RemoveData(Entity entity) {
        const std::uint32_t index = IndexOf(entity);
        if (index == NO_INDEX) return;
        const std::uint32_t last = Release(entity, index, &At(index));
        if constexpr (!IS_EMPTY) {
            if (index != last) Slot(index) = std::move(Slot(last));
            Slot(last).~T();
        }
    }

    // The entity must hold the component: ask Has() first where it may not.
    T& GetData(Entity entity) {
        T* value = static_cast<T*>(ValueOf(entity));
        VANTOR_ASSERT(value != nullptr,
                      "GetData on an entity without this component: test HasComponent (or Has) before reading");
        return *value;
    }

    void EntityDestroyed(Entity entity) override { RemoveData(entity); }

    void CopyComponent(Entity from, Entity to) override {
        // Slots never move on insertion, so the source may be passed by reference.
        if (Has(from)) InsertData(to, GetData(from));
    }

    // Slot access, for iteration over the packed components. Every slot of a type without
    // fields is the same value.
    T& At(std::uint32_t index) {
        if constexpr (IS_EMPTY) {
            return scratch;
        } else {
            return Slot(index);
        }
    }

private:
    static constexpr bool IS_EMPTY = std::is_empty_v<T>;
    static constexpr std::uint32_t CHUNK_BITS = 8;
    static constexpr std::uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
    static constexpr std::uint32_t CHUNK_COUNT = (MAX_ENTITIES + CHUNK_SIZE - 1) / CHUNK_SIZE;

    T& Slot(std::uint32_t index) { return chunks[index >> CHUNK_BITS][index & (CHUNK_SIZE - 1)]; }

    // Raw storage for slot `index`, allocating its chunk on first use.
    T* Reserve(std::uint32_t index) {
        T*& chunk = chunks[index >> CHUNK_BITS];
        if (!chunk) chunk = std::allocator<T>{}.allocate(CHUNK_SIZE);
        return chunk + (index & (CHUNK_SIZE - 1));
    }

    // Chunks stay allocated once made, as a vector keeps its capacity.
    std::array<T*, IS_EMPTY ? 0 : CHUNK_COUNT> chunks{};
    // For a type without fields, every entity's value.
    T scratch{};
};

}  // namespace Vantor
