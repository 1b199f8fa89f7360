#include "BoxCollisionSystem.h"

#include <algorithm>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RigidbodyComponent.h"

// The step, as every form runs it:
//  1. the bounds of every box that is not asleep follow its transform;
//  2. every pair (A, B), A before B in entity order, is filtered (layers, both static and
//     neither the controlled character, either asleep) and tested; an overlap sends A's and
//     B's Enter or Stay event and, unless a side is a trigger, collects a manifold; after
//     each tested pair that is not a trigger overlap the exit scan runs;
//  3. the manifolds are resolved.
// The entity order is taken when the step begins. Listeners run inside the step, so every
// filter and state is read at the moment its pair comes up; an entity that left the set
// meanwhile is skipped, and one that joined waits for the next step.
//
// The broad-phase form relies on two facts. Pairs whose boxes do not overlap only ever
// matter by running an exit scan. And an exit scan can only find something if contacts were
// made stale since the last scan: box bounds recomputed or an entity's components changed.
// So it tests the overlapping pairs the broad phase reports, runs a scan where the first
// tested pair after such a change would run it, and skips every other scan. When listeners
// change components or bounds in the middle of the step, it looks for the next tested pair
// again and recomputes the overlapping pairs from the current bounds.

namespace Vantor {

namespace {

bool IsControlled(Entity entity) { return entity == ControlledCharacter::Instance().entity; }

const ColliderComponent& ColliderOf(Entity entity) {
    // An entity without a ColliderComponent collides as a new collider would: default layer,
    // every layer accepted.
    static const ColliderComponent defaults;
    EcsWorld& world = World();
    return world.HasComponent<ColliderComponent>(entity) ? world.GetComponent<ColliderComponent>(entity) : defaults;
}

}  // namespace

void BoxCollisionSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<BoxCollisionSystem>(
        MakeSignature<RigidbodyComponent, TransformComponent, BoxCollider2DComponent>());
}

void BoxCollisionSystem::Shutdown() {}

// Contacts are driven by the step, not by events.
void BoxCollisionSystem::Receive(Event&) {}

void BoxCollisionSystem::Update() {
    order.assign(entities.begin(), entities.end());
    UpdateAllBounds();
    if (pairSearch == PairSearch::AllPairs)
        RunAllPairs();
    else
        RunBroadPhase();
    CollisionManager::Instance().ResolveManifolds();
}

void BoxCollisionSystem::UpdateAllBounds() {
    EcsWorld& world = World();
    for (Entity entity : order) {
        auto& box = world.GetComponent<BoxCollider2DComponent>(entity);
        if (box.state != ASLEEP) UpdateBoxBounds(box, world.GetComponent<TransformComponent>(entity));
    }
}

BoxCollisionSystem::PairResult BoxCollisionSystem::TestPair(Entity a, Entity b) {
    if (!entities.contains(a) || !entities.contains(b)) return {Outcome::Skipped, false};
    if (!LayersMatch(ColliderOf(a), ColliderOf(b))) return {Outcome::Skipped, false};

    EcsWorld& world = World();
    if (world.GetComponent<RigidbodyComponent>(a).isStatic && world.GetComponent<RigidbodyComponent>(b).isStatic &&
        !IsControlled(a) && !IsControlled(b))
        return {Outcome::Skipped, false};

    auto* boxA = &world.GetComponent<BoxCollider2DComponent>(a);
    auto* boxB = &world.GetComponent<BoxCollider2DComponent>(b);
    if (boxA->state == ASLEEP || boxB->state == ASLEEP) return {Outcome::Skipped, false};
    if (!BoxesOverlap(*boxA, *boxB)) return {Outcome::Tested, false};

    boxA->collided = true;
    boxB->collided = true;
    const bool began = CollisionManager::Instance().contactPairs.Insert({a, b});
    const ContactPhase phase = began ? ContactPhase::Enter : ContactPhase::Stay;
    SendBoxContactEvent(phase, a, b);
    SendBoxContactEvent(phase, b, a);

    // The listeners may have changed either side.
    if (!entities.contains(a) || !entities.contains(b)) return {Outcome::Tested, true};
    boxA = &world.GetComponent<BoxCollider2DComponent>(a);
    boxB = &world.GetComponent<BoxCollider2DComponent>(b);
    if (boxA->state == TRIGGER || boxB->state == TRIGGER) return {Outcome::TriggerHit, true};
    CollisionManager::Instance().AddBoxManifold(a, b);
    return {Outcome::Tested, true};
}

void BoxCollisionSystem::RunAllPairs() {
    CollisionManager& manager = CollisionManager::Instance();
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (TestPair(order[i], order[j]).outcome == Outcome::Tested) manager.CheckEndedContacts(entities);
        }
    }
}

// ---- broad-phase form -----------------------------------------------------------------------

void BoxCollisionSystem::ChangeWatch::Reset() {
    signatures = World().Entities().SignatureChangeCount();
    bounds = BoxBoundsVersion();
}

bool BoxCollisionSystem::ChangeWatch::Changed() {
    const std::uint64_t nowSignatures = World().Entities().SignatureChangeCount();
    const std::uint64_t nowBounds = BoxBoundsVersion();
    const bool changed = nowSignatures != signatures || nowBounds != bounds;
    signatures = nowSignatures;
    bounds = nowBounds;
    return changed;
}

std::uint64_t BoxCollisionSystem::Position(std::uint32_t key) const {
    return std::uint64_t{key >> 16} * order.size() + (key & 0xFFFFu);
}

void BoxCollisionSystem::FindCandidates() {
    EcsWorld& world = World();
    boxes.clear();
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        if (!entities.contains(order[i])) continue;
        const AABB& aabb = world.GetComponent<BoxCollider2DComponent>(order[i]).aabb;
        boxes.push_back({i, order[i], aabb.min, aabb.max});
    }
    broadPhase.FindPairs(boxes, candidates);
}

std::size_t BoxCollisionSystem::FirstCandidateFrom(std::uint64_t position) const {
    const std::uint64_t n = order.size();
    if (n == 0) return candidates.size();
    const std::uint64_t row = position / n;
    if (row >= n) return candidates.size();
    const auto key = static_cast<std::uint32_t>((row << 16) | (position % n));
    return static_cast<std::size_t>(std::lower_bound(candidates.begin(), candidates.end(), key) - candidates.begin());
}

void BoxCollisionSystem::RefreshFilters() {
    EcsWorld& world = World();
    filters.resize(order.size());
    usableIndices.clear();
    mobileIndices.clear();
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        const Entity entity = order[i];
        PairFilter& filter = filters[i];
        filter.usable = entities.contains(entity) && world.GetComponent<BoxCollider2DComponent>(entity).state != ASLEEP;
        filter.mobile =
            filter.usable && (!world.GetComponent<RigidbodyComponent>(entity).isStatic || IsControlled(entity));
        const ColliderComponent& collider = ColliderOf(entity);
        filter.layer = collider.layer;
        filter.collidesWith = collider.collidesWith;
        if (filter.usable) usableIndices.push_back(i);
        if (filter.mobile) mobileIndices.push_back(i);
    }
    filtersStale = false;
}

// The first pair in [from, to) that passes the filters. Every pair there is apart (or has a
// side that left the set), so passing the filters means it is tested and runs the exit scan.
bool BoxCollisionSystem::FindTestedPair(std::uint64_t from, std::uint64_t to, std::uint64_t& found) {
    const std::uint64_t n = order.size();
    if (from >= to) return false;
    if (filtersStale) RefreshFilters();
    for (std::uint64_t i = from / n; i < n; ++i) {
        const std::uint64_t rowBegin = i * n;
        if (rowBegin >= to) break;
        const std::uint64_t first = std::max(i + 1, from > rowBegin ? from - rowBegin : 0);
        const std::uint64_t last = std::min(n, to - rowBegin);  // exclusive
        if (first >= last || !filters[i].usable) continue;
        // A static partner needs a mobile one; a mobile one pairs with anything usable.
        const std::vector<std::uint32_t>& partners = filters[i].mobile ? usableIndices : mobileIndices;
        for (auto it = std::lower_bound(partners.begin(), partners.end(), first); it != partners.end() && *it < last; ++it) {
            const PairFilter& a = filters[i];
            const PairFilter& b = filters[*it];
            if (LayersMatch(a.layer, a.collidesWith, b.layer, b.collidesWith)) {
                found = rowBegin + *it;
                return true;
            }
        }
    }
    return false;
}

void BoxCollisionSystem::RunBroadPhase() {
    CollisionManager& manager = CollisionManager::Instance();
    const std::uint64_t end = std::uint64_t{order.size()} * order.size();
    ChangeWatch watch;
    watch.Reset();
    FindCandidates();
    filtersStale = true;

    std::size_t next = 0;      // the next candidate to test
    std::uint64_t cursor = 0;  // pairs before this position are done
    bool scanPending = true;   // bounds were just updated: the next tested pair scans for real

    // Components or bounds changed under the step: the overlapping pairs still ahead are
    // found again from the current bounds.
    auto refresh = [&]() {
        filtersStale = true;
        FindCandidates();
        next = FirstCandidateFrom(cursor);
    };
    // Runs the exit scan; returns whether its listeners changed components or bounds.
    auto scan = [&]() {
        manager.CheckEndedContacts(entities);
        filtersStale = true;
        scanPending = watch.Changed();
        return scanPending;
    };

    for (;;) {
        const std::uint64_t candidate = next < candidates.size() ? Position(candidates[next]) : end;
        if (scanPending) {
            std::uint64_t tested = 0;
            if (FindTestedPair(cursor, candidate, tested)) {
                cursor = tested + 1;
                if (scan()) refresh();
                continue;
            }
        }
        if (next >= candidates.size()) break;

        const std::uint32_t key = candidates[next++];
        cursor = candidate + 1;
        const PairResult result = TestPair(order[key >> 16], order[key & 0xFFFFu]);
        if (result.dispatched) filtersStale = true;
        bool changed = watch.Changed();
        if (changed) scanPending = true;
        if (result.outcome == Outcome::Tested && scanPending && scan()) changed = true;
        if (changed) refresh();
    }
}

}  // namespace Vantor
