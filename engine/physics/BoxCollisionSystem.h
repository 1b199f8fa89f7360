#pragma once
// Finds the overlapping box colliders once per fixed step, tells the logic and player systems
// about contacts that begin, last and end, and pushes overlapping solid bodies apart.
#include <cstdint>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ColliderComponent.h"

namespace Vantor {

class BoxCollisionSystem : public ListeningSystem {
public:
    // How the step finds the pairs to test. Both give the same events in the same order and
    // the same positions and velocities. AllPairs tests every pair and runs the exit scan
    // after each tested pair; it is kept as the plain reference. BroadPhase tests only pairs
    // whose boxes overlap and runs an exit scan only where one can find something.
    enum class PairSearch { BroadPhase, AllPairs };

    BoxCollisionSystem() : ListeningSystem(BOX_COLLISION_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    PairSearch pairSearch = PairSearch::BroadPhase;

private:
    enum class Outcome {
        Skipped,    // filtered out: no test, no exit scan
        TriggerHit, // overlapping with a trigger side: events only, no exit scan
        Tested,     // tested (overlapping solid pair or apart): the exit scan follows
    };
    struct PairResult {
        Outcome outcome;
        bool dispatched;  // events went out, so listeners may have changed anything
    };

    // Sees whether components or box bounds changed since the last look.
    struct ChangeWatch {
        std::uint64_t signatures = 0;
        std::uint64_t bounds = 0;
        void Reset();
        bool Changed();
    };

    // What the pair filters read, cached between event dispatches.
    struct PairFilter {
        bool usable;   // still in the set and not asleep
        bool mobile;   // usable, and not static or the controlled character
        LayerSet layer;
        LayerSet collidesWith;
    };

    void UpdateAllBounds();
    PairResult TestPair(Entity a, Entity b);
    void RunAllPairs();
    void RunBroadPhase();
    void FindCandidates();
    std::size_t FirstCandidateFrom(std::uint64_t position) const;
    void RefreshFilters();
    bool FindTestedPair(std::uint64_t from, std::uint64_t to, std::uint64_t& found);
    std::uint64_t Position(std::uint32_t key) const;

    std::vector<Entity> order;  // the entity set as the step began
    BroadPhase broadPhase;
    std::vector<BroadPhase::Box> boxes;
    std::vector<std::uint32_t> candidates;  // (i << 16) | j of overlapping pairs, ascending
    std::vector<PairFilter> filters;
    std::vector<std::uint32_t> usableIndices;
    std::vector<std::uint32_t> mobileIndices;
    bool filtersStale = true;
};

}  // namespace Vantor
