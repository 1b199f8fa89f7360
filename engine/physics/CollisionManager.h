#pragma once
// Contact bookkeeping and contact resolution of the box collision step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EntitySet.h"
#include "engine/core/Types.h"

namespace Vantor {

// Two entities; equal to the same two in either order. The collision step stores `first` as
// the entity that comes first in its entity set.
struct EntityPair {
    Entity first = NO_ENTITY;
    Entity second = NO_ENTITY;

    bool operator==(const EntityPair& other) const {
        return (first == other.first && second == other.second) || (first == other.second && second == other.first);
    }
};

// The pairs in contact, in the order their contacts began. Each remembers the generation of
// both ids, so a pair whose entity was destroyed and its id reused (a level load restarts the
// ids) is not mistaken for the old contact.
class ContactSet {
public:
    struct Contact {
        EntityPair pair;
        std::uint32_t firstGeneration = 0;
        std::uint32_t secondGeneration = 0;
    };

    // Records the pair with the entities' current generations. Returns true when the pair was
    // not in contact (a stale record of earlier holders of the ids is taken over).
    bool Insert(EntityPair pair);
    // Whether the stored generations still name the entities that hold the ids now.
    static bool IsCurrent(const Contact& contact);
    // Drops the contacts at the given positions (ascending), keeping the order of the rest.
    void EraseAt(const std::vector<std::uint32_t>& positions);
    void Clear();

    std::size_t size() const { return contacts.size(); }
    bool empty() const { return contacts.empty(); }
    const Contact& operator[](std::size_t index) const { return contacts[index]; }
    std::vector<Contact>::const_iterator begin() const { return contacts.begin(); }
    std::vector<Contact>::const_iterator end() const { return contacts.end(); }

private:
    static std::uint32_t Key(EntityPair pair);
    // Slot of `key` in the open-addressing table: the slot holding it or the empty one that ends its probe.
    std::size_t FindSlot(std::uint32_t key) const;
    void Rebuild(std::size_t capacity);

    std::vector<Contact> contacts;
    // Open addressing with linear probing; a slot holds a position in `contacts` plus one, 0 when empty.
    std::vector<std::uint32_t> slots;
};

struct Manifold {
    glm::vec2 normal{0.f, 0.f};  // unit axis from the first body towards the second
    float penetration = 0.f;     // overlap depth along the normal
    float restitution = 0.f;     // the larger bounciness, filled during resolution
    glm::vec2 contacts[2] = {{0.f, 0.f}, {0.f, 0.f}};  // minimum and maximum corner of the overlap; stored only
    Entity first = NO_ENTITY;
    Entity second = NO_ENTITY;
};

enum class ContactPhase { Enter, Stay, Exit };

class CollisionManager {
public:
    static constexpr float CORRECTION_SLOP = 0.01f;
    static constexpr float CORRECTION_SHARE = 0.2f;

    static CollisionManager& Instance();

    // Computes the box-box manifold of the two entities and appends it.
    void AddBoxManifold(Entity first, Entity second);
    // The exit scan: drops every contact whose entity has left `entities` (without events)
    // and ends every contact whose boxes no longer overlap (Exit events, first's then second's).
    // Returns whether any contact was dropped or ended.
    bool CheckEndedContacts(const EntitySet& entities);
    // Pushes the collected contacts apart (impulse, then position correction) and clears them.
    void ResolveManifolds();
    // Forgets every contact and manifold.
    void Clear();

    ContactSet contactPairs;
    std::vector<Manifold> manifolds;
    std::vector<std::uint32_t> endedPairs;  // positions in contactPairs found ended by the scan

private:
    CollisionManager() {
        manifolds.reserve(1024);
        endedPairs.reserve(256);
    }
};

// Sends `self`'s event for the phase of its contact with `other`, chosen by self's own box
// state: an "AWAKE" box gets the collision event (logic and player controller), a "TRIGGER"
// box the trigger event (logic), an "ASLEEP" box nothing. Nothing is sent unless both entities
// still have a box, a rigid body and a transform.
void SendBoxContactEvent(ContactPhase phase, Entity self, Entity other);

}  // namespace Vantor
