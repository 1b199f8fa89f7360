#pragma once
// The ordered set of entities a system holds: one bit per identifier.
//
// Insert, erase and lookup are a bit operation; iteration walks the set bits in ascending
// entity order, skipping empty 64-bit words. Iterators read the bits as they go, so an
// update may add or remove entities (the current one included) while it walks the set.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "Types.h"

namespace Vantor {

class EntitySet {
    static constexpr std::uint32_t WORD_COUNT = (MAX_ENTITIES + 63) / 64;

public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entity*;
        using reference = Entity;

        iterator() = default;
        iterator(const EntitySet* owner, std::uint32_t from) : set(owner), index(owner->NextFrom(from)) {}

        Entity operator*() const { return static_cast<Entity>(index); }
        iterator& operator++() {
            index = set->NextFrom(index + 1);
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return index == other.index; }
        bool operator!=(const iterator& other) const { return index != other.index; }

    private:
        const EntitySet* set = nullptr;
        std::uint32_t index = MAX_ENTITIES;
    };
    using const_iterator = iterator;

    // Returns true when the entity was not in the set yet.
    bool insert(Entity entity) {
        if (entity >= MAX_ENTITIES) return false;
        std::uint64_t& word = words[entity >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (entity & 63);
        if (word & bit) return false;
        word |= bit;
        ++count_;
        return true;
    }

    // Returns the number of entities removed (0 or 1).
    std::size_t erase(Entity entity) {
        if (!contains(entity)) return 0;
        words[entity >> 6] &= ~(std::uint64_t{1} << (entity & 63));
        --count_;
        return 1;
    }

    bool contains(Entity entity) const {
        return entity < MAX_ENTITIES && (words[entity >> 6] >> (entity & 63)) & 1u;
    }
    std::size_t count(Entity entity) const { return contains(entity) ? 1 : 0; }
    iterator find(Entity entity) const { return contains(entity) ? iterator(this, entity) : end(); }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
        words.fill(0);
        count_ = 0;
    }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, MAX_ENTITIES); }

private:
    // The first member at or after `from`, or MAX_ENTITIES.
    std::uint32_t NextFrom(std::uint32_t from) const {
        if (from >= MAX_ENTITIES) return MAX_ENTITIES;
        std::uint32_t wordIndex = from >> 6;
        std::uint64_t word = words[wordIndex] & (~std::uint64_t{0} << (from & 63));
        while (word == 0) {
            if (++wordIndex == WORD_COUNT) return MAX_ENTITIES;
            word = words[wordIndex];
        }
        return (wordIndex << 6) + static_cast<std::uint32_t>(std::countr_zero(word));
    }

    std::array<std::uint64_t, WORD_COUNT> words{};
    std::size_t count_ = 0;
};

}  // namespace Vantor
