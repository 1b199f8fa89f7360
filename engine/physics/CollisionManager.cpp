/*
 * Tracks which box pairs are touching, tells both sides through events and pushes overlapping
 * bodies apart. AddBoxManifold queues a Manifold and ResolveManifolds later consumes the queue, so
 * detection has to come first. ContactSet outlives a single step, which lets Insert tell a new
 * contact from a continuing one and lets CheckEndedContacts find those that stopped. Listeners run
 * in the middle of this work and may remove components, so entities are checked again before their
 * components are used.
 */
#include "CollisionManager.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

namespace {

constexpr std::uint32_t EMPTY_SLOT = 0;
// Must be a power of two: FindSlot masks with the table size minus one, and doubling in Insert
// preserves the property.
constexpr std::size_t MIN_SLOTS = 64;

bool HasBoxBodyTransform(Entity entity) {
    static const Signature required = MakeSignature<RigidbodyComponent, TransformComponent, BoxCollider2DComponent>();
    // The bound is tested first, so an id out of range does not reach the signature lookup.
    return entity < MAX_ENTITIES && (World().GetSignature(entity) & required) == required;
}

CollisionInfo<BoxCollider2DComponent> BoxInfo(Entity entity) {
    EcsWorld& world = World();
    return {entity, world.GetComponent<BoxCollider2DComponent>(entity), world.GetComponent<RigidbodyComponent>(entity),
            world.GetComponent<TransformComponent>(entity)};
}

template <template <typename, typename> class CollisionEvent, template <typename, typename> class TriggerEvent>
void SendByState(ColliderState state, Entity self, Entity other) {
    using Box = BoxCollider2DComponent;
    // BoxInfo fetches all three components without asking, so both entities must have passed
    // HasBoxBodyTransform before this point.
    if (state == AWAKE) {
        CollisionEvent<Box, Box> event(BoxInfo(self), BoxInfo(other));
        SendEvent(event, {LOGIC_SYSTEM, PLAYER_CONTROLLER_SYSTEM});
    } else if (state == TRIGGER) {
        TriggerEvent<Box, Box> event(BoxInfo(self), BoxInfo(other));
        SendEvent(event, {LOGIC_SYSTEM});
    }
}

}  // namespace

// ---- ContactSet ---------------------------------------------------------------------------

std::uint32_t ContactSet::Key(EntityPair pair) {
    // Sorting the ids gives both orders of a pair the same key: (7, 3) and (3, 7) both become 3 *
    // 65536 + 7 = 196615. Ids must stay below 65536, or different pairs could share a key.
    const std::uint32_t a = std::min(pair.first, pair.second);
    const std::uint32_t b = std::max(pair.first, pair.second);
    return (a << 16) | b;
}

std::size_t ContactSet::FindSlot(std::uint32_t key) const {
    // The table must be non-empty and hold at least one empty slot, or the probe would not end.
    // Insert ensures both by growing before it searches and keeping at least half the slots empty.
    const std::size_t mask = slots.size() - 1;
    // Fibonacci hashing spreads the packed ids over the table.
    std::size_t slot = static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots[slot] != EMPTY_SLOT && Key(contacts[slots[slot] - 1].pair) != key) slot = (slot + 1) & mask;
    return slot;
}

void ContactSet::Rebuild(std::size_t capacity) {
    // Stored positions go stale when contacts move, and FindSlot needs the new table to be empty
    // before the keys are placed again.
    slots.assign(capacity, EMPTY_SLOT);
    for (std::size_t i = 0; i < contacts.size(); ++i)
        slots[FindSlot(Key(contacts[i].pair))] = static_cast<std::uint32_t>(i + 1);
}

bool ContactSet::IsCurrent(const Contact& contact) {
    EntityManager& entities = World().Entities();
    return entities.Generation(contact.pair.first) == contact.firstGeneration &&
           entities.Generation(contact.pair.second) == contact.secondGeneration;
}

bool ContactSet::Insert(EntityPair pair) {
    // Keeps the table at most half full: 64 slots take 32 contacts, and the 33rd (66 > 64) doubles
    // them to 128. Growing comes before FindSlot because a rebuild would invalidate the slot
    // found.
    if ((contacts.size() + 1) * 2 > slots.size()) Rebuild(std::max(MIN_SLOTS, slots.size() * 2));
    EntityManager& entities = World().Entities();
    const Contact fresh{pair, entities.Generation(pair.first), entities.Generation(pair.second)};
    const std::size_t slot = FindSlot(Key(pair));
    if (slots[slot] != EMPTY_SLOT) {
        Contact& stored = contacts[slots[slot] - 1];
        if (IsCurrent(stored)) return false;
        // The ids now belong to other entities, so this counts as a new contact. It reuses the old
        // record and therefore keeps that record's place in the order.
        stored = fresh;
        return true;
    }
    contacts.push_back(fresh);
    // The size after the push is the new contact's position plus one, the form a slot stores.
    slots[slot] = static_cast<std::uint32_t>(contacts.size());
    return true;
}

// Compacts in one pass, which is why the positions must ascend: erasing {1, 3} from A B C D copies
// A and C forward and cuts the rest.
void ContactSet::EraseAt(const std::vector<std::uint32_t>& positions) {
    if (positions.empty()) return;
    std::size_t kept = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        if (next < positions.size() && positions[next] == i) {
            ++next;
            continue;
        }
        contacts[kept++] = contacts[i];
    }
    contacts.resize(kept);
    // Later contacts have shifted down, so the slots are refilled at the same capacity. Emptying
    // single slots instead could also break the probe chains running through them.
    Rebuild(slots.size());
}

void ContactSet::Clear() {
    contacts.clear();
    // The table keeps its size, but old entries must go, since they would point past the end of
    // the emptied list.
    std::fill(slots.begin(), slots.end(), EMPTY_SLOT);
}

// ---- CollisionManager ---------------------------------------------------------------------

CollisionManager& CollisionManager::Instance() {
    static CollisionManager manager;
    return manager;
}

void CollisionManager::Clear() {
    contactPairs.Clear();
    manifolds.clear();
    endedPairs.clear();
}

void SendBoxContactEvent(ContactPhase phase, Entity self, Entity other) {
    // Checked for each side's event, because listeners of the first side may have removed a
    // component before the second side's turn.
    if (!HasBoxBodyTransform(self) || !HasBoxBodyTransform(other)) return;
    const ColliderState state = World().GetComponent<BoxCollider2DComponent>(self).state;
    switch (phase) {
        case ContactPhase::Enter: SendByState<EntCollisionEnterEvent, EntTriggerEnterEvent>(state, self, other); break;
        case ContactPhase::Stay: SendByState<EntCollisionStayEvent, EntTriggerStayEvent>(state, self, other); break;
        case ContactPhase::Exit: SendByState<EntCollisionExitEvent, EntTriggerExitEvent>(state, self, other); break;
    }
}

void CollisionManager::AddBoxManifold(Entity first, Entity second) {
    EcsWorld& world = World();
    const AABB& a = world.GetComponent<BoxCollider2DComponent>(first).aabb;
    const AABB& b = world.GetComponent<BoxCollider2DComponent>(second).aabb;
    // Vector from the first box's centre to the second's; its signs later turn the normal towards
    // the second body.
    const glm::vec2 d = (world.GetComponent<TransformComponent>(second).position + b.centerOffset) -
                        (world.GetComponent<TransformComponent>(first).position + a.centerOffset);
    // Half sizes added together minus the centre distance. For two 2 by 2 boxes with d = (1.5,
    // 0.5) this gives 0.5 on x and 1.5 on y, so the normal becomes (1, 0) with a penetration of
    // 0.5.
    const float overlapX = (b.max.x - b.min.x) / 2.f + (a.max.x - a.min.x) / 2.f - std::fabs(d.x);
    const float overlapY = (b.max.y - b.min.y) / 2.f + (a.max.y - a.min.y) / 2.f - std::fabs(d.y);

    Manifold manifold;
    manifold.first = first;
    manifold.second = second;
    // The axis with the smaller overlap is the shorter way out; equal overlaps go to y.
    if (overlapY > overlapX) {
        manifold.normal = {d.x > 0.f ? 1.f : -1.f, 0.f};
        manifold.penetration = overlapX;
    } else {
        manifold.normal = {0.f, d.y > 0.f ? 1.f : -1.f};
        manifold.penetration = overlapY;
    }
    manifold.contacts[0] = glm::max(a.min, b.min);
    manifold.contacts[1] = glm::min(a.max, b.max);
    manifolds.push_back(manifold);
}

bool CollisionManager::CheckEndedContacts(const EntitySet& entities) {
    EcsWorld& world = World();
    endedPairs.clear();
    // Exit listeners may change components, so every contact is judged as it is reached.
    for (std::size_t i = 0; i < contactPairs.size(); ++i) {
        // A copy, so the ids stay usable if a listener changes the contact list during the events
        // below.
        const ContactSet::Contact contact = contactPairs[i];
        const Entity first = contact.pair.first;
        const Entity second = contact.pair.second;
        // Membership and generations are tested before any component is fetched: an id that left
        // the set may lack a box, and a reused id would name a different entity.
        if (!entities.contains(first) || !entities.contains(second) || !ContactSet::IsCurrent(contact)) {
            endedPairs.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        auto& firstBox = world.GetComponent<BoxCollider2DComponent>(first);
        auto& secondBox = world.GetComponent<BoxCollider2DComponent>(second);
        if (BoxesOverlap(firstBox, secondBox)) continue;
        endedPairs.push_back(static_cast<std::uint32_t>(i));
        // Cleared before the events go out, so listeners already see the new value.
        firstBox.collided = false;
        secondBox.collided = false;
        SendBoxContactEvent(ContactPhase::Exit, first, second);
        SendBoxContactEvent(ContactPhase::Exit, second, first);
    }
    const bool anyEnded = !endedPairs.empty();
    // Erasing waits until the scan is over, because removing a contact earlier would shift the
    // positions already collected.
    contactPairs.EraseAt(endedPairs);
    endedPairs.clear();
    return anyEnded;
}

void CollisionManager::ResolveManifolds() {
    static const Signature required = MakeSignature<RigidbodyComponent, TransformComponent>();
    EcsWorld& world = World();
    for (Manifold& manifold : manifolds) {
        // A body removed by an event listener during the step has nothing left to push.
        if ((world.GetSignature(manifold.first) & required) != required ||
            (world.GetSignature(manifold.second) & required) != required)
            continue;
        RigidbodyComponent& a = world.GetComponent<RigidbodyComponent>(manifold.first);
        RigidbodyComponent& b = world.GetComponent<RigidbodyComponent>(manifold.second);
        const float inverseMassSum = a.invMass + b.invMass;
        // Two immovable bodies (both inverse masses 0) share nothing; dividing would give NaN.
        if (inverseMassSum == 0.f) continue;

        if (!a.isStatic || !b.isStatic) {
            // Relative speed along the normal: negative while the bodies approach, positive once
            // they separate, in which case no impulse is applied.
            const float closing = glm::dot(b.velocity - a.velocity, manifold.normal);
            if (!(closing > 0.f)) {
                manifold.restitution = std::max(a.bounciness, b.bounciness);
                // With both inverse masses 1, no bounciness and closing -2, j is 2 / 2 = 1; each
                // body changes by 1 along the normal and the relative speed becomes 0.
                const float j = -(1.f + manifold.restitution) * closing / inverseMassSum;
                a.velocity -= a.invMass * j * manifold.normal;
                b.velocity += b.invMass * j * manifold.normal;
            }
        }

        // Overlap up to the slop is tolerated, and a fifth of the excess is removed per call. A
        // penetration of 0.11 with inverse masses of 1 gives 0.1 / 2 * 0.2 = 0.01, so each
        // non-static body moves by 0.01.
        const float correction =
            std::max(manifold.penetration - CORRECTION_SLOP, 0.f) / inverseMassSum * CORRECTION_SHARE;
        if (!a.isStatic) world.GetComponent<TransformComponent>(manifold.first).position -= a.invMass * correction * manifold.normal;
        if (!b.isStatic) world.GetComponent<TransformComponent>(manifold.second).position += b.invMass * correction * manifold.normal;
    }
    manifolds.clear();
}

}  // namespace Vantor
