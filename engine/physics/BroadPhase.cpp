/*
 * Finds overlapping box pairs by sorting and sweeping. FindPairs picks an axis, restores the
 * previous call's order, sorts by low edge and compares neighbours whose extents meet; irregular
 * boxes are left out of the sweep and compared separately. SortPairs then orders the collected
 * keys. The remembered order and axis affect only speed, while the scratch vectors are kept to
 * reuse their memory, so one object cannot serve two calls at once.
 */
#include "BroadPhase.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/physics/Geometry.h"

namespace Vantor {

namespace {

constexpr std::uint32_t NO_POSITION = 0xFFFFFFFFu;

// A comparison with NaN is false, so a NaN corner makes the box irregular just as swapped corners
// do.
bool IsRegular(const BroadPhase::Box& box) { return box.min.x <= box.max.x && box.min.y <= box.max.y; }

// The smaller index goes in the upper half, so (7, 3) and (3, 7) both give 3 * 65536 + 7 = 196615.
std::uint32_t PairKey(std::uint32_t a, std::uint32_t b) { return a < b ? (a << 16) | b : (b << 16) | a; }

// The axis along which the box centres spread most: 0 for x, 1 for y.
int WidestAxis(const std::vector<BroadPhase::Box>& boxes) {
    glm::vec2 lo{0.f}, hi{0.f};
    bool first = true;
    for (const auto& box : boxes) {
        if (!IsRegular(box)) continue;
        const glm::vec2 centre = (box.min + box.max) * 0.5f;
        if (first) {
            lo = hi = centre;
            first = false;
        }
        lo = glm::min(lo, centre);
        hi = glm::max(hi, centre);
    }
    // A tie, or no regular box at all, gives x.
    return (hi.y - lo.y) > (hi.x - lo.x) ? 1 : 0;
}

}  // namespace

void BroadPhase::OrderLikeLastCall(const std::vector<Box>& boxes) {
    // Between calls every entry is NO_POSITION, because the two loops below clear what this one
    // writes. Entities must be unique within boxes and no greater than MAX_ENTITIES.
    if (positionOf.empty()) positionOf.assign(MAX_ENTITIES + 1, NO_POSITION);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) positionOf[boxes[i].entity] = i;

    sortedPositions.clear();
    for (Entity entity : lastOrder) {
        std::uint32_t& position = positionOf[entity];
        if (position == NO_POSITION) continue;
        sortedPositions.push_back(position);
        position = NO_POSITION;  // taken
    }
    // Newcomers still hold a position here and go to the end, in the caller's order.
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        std::uint32_t& position = positionOf[boxes[i].entity];
        if (position == NO_POSITION) continue;
        sortedPositions.push_back(position);
        position = NO_POSITION;
    }
}

void BroadPhase::FindPairs(const std::vector<Box>& boxes, std::vector<std::uint32_t>& pairs) {
    pairs.clear();
    const int axis = WidestAxis(boxes);
    const int other = 1 - axis;

    OrderLikeLastCall(boxes);
    irregular.clear();
    sweep.clear();
    for (std::uint32_t position : sortedPositions) {
        const Box& box = boxes[position];
        if (!IsRegular(box)) {
            irregular.push_back(position);
            continue;
        }
        sweep.push_back({box.min[axis], box.max[axis], box.min[other], box.max[other], position});
    }

    auto byLow = [](const Sorted& a, const Sorted& b) { return a.lo < b.lo; };
    // After an axis change the old order says little about the new one, and insertion sort could
    // turn quadratic.
    if (axis == lastAxis) {
        // Insertion sort: linear on the nearly sorted order of the last call.
        for (std::size_t i = 1; i < sweep.size(); ++i) {
            const Sorted moving = sweep[i];
            std::size_t j = i;
            for (; j > 0 && moving.lo < sweep[j - 1].lo; --j) sweep[j] = sweep[j - 1];
            sweep[j] = moving;
        }
    } else {
        std::stable_sort(sweep.begin(), sweep.end(), byLow);
    }
    lastAxis = axis;

    lastOrder.clear();
    for (const Sorted& entry : sweep) lastOrder.push_back(boxes[entry.index].entity);
    for (std::uint32_t position : irregular) lastOrder.push_back(boxes[position].entity);

    for (std::size_t k = 0; k < sweep.size(); ++k) {
        const Sorted& a = sweep[k];
        // Low edges ascend, so the first one past a.hi ends the search. With a spanning 0 to 10, a
        // box starting at 10 is still compared.
        for (std::size_t m = k + 1; m < sweep.size() && !(sweep[m].lo > a.hi); ++m) {
            const Sorted& b = sweep[m];
            if (b.otherLo > a.otherHi || a.otherLo > b.otherHi) continue;
            pairs.push_back(PairKey(boxes[a.index].index, boxes[b.index].index));
        }
    }
    if (!irregular.empty()) {
        // Rank 1, 2, ... among the irregular boxes, 0 for the others: a pair of two irregular
        // boxes is taken once, from the earlier of the two.
        irregularRank.assign(boxes.size(), 0);
        for (std::uint32_t k = 0; k < irregular.size(); ++k) irregularRank[irregular[k]] = k + 1;
        for (std::uint32_t k = 0; k < irregular.size(); ++k) {
            const Box& a = boxes[irregular[k]];
            for (std::uint32_t position = 0; position < boxes.size(); ++position) {
                // Rank k + 1 is the box itself and lower ranks already had their turn. With
                // irregular positions 2 and 5, the pair is tested from 2 only.
                if (irregularRank[position] != 0 && irregularRank[position] <= k + 1) continue;
                const Box& b = boxes[position];
                if (BoxesOverlap(a.min, a.max, b.min, b.max)) pairs.push_back(PairKey(a.index, b.index));
            }
        }
    }
    SortPairs(pairs);
}

// Buckets by the first index, then orders each (short) bucket: linear in the pair count.
void BroadPhase::SortPairs(std::vector<std::uint32_t>& pairs) {
    std::uint32_t rows = 0;
    for (std::uint32_t key : pairs) rows = std::max(rows, (key >> 16) + 1);
    rowStart.assign(rows + 1, 0);
    // Counting one slot up makes the running sum give each row's start. Rows 0, 2, 2 count as 0,
    // 1, 0, 2 and sum to starts 0, 1, 1, with 3 as the total.
    for (std::uint32_t key : pairs) ++rowStart[(key >> 16) + 1];
    for (std::uint32_t row = 0; row < rows; ++row) rowStart[row + 1] += rowStart[row];
    sortedPairs.resize(pairs.size());
    for (std::uint32_t key : pairs) sortedPairs[rowStart[key >> 16]++] = key;
    // rowStart[row] now marks the end of the row's bucket.
    std::uint32_t begin = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::sort(sortedPairs.begin() + begin, sortedPairs.begin() + rowStart[row]);
        begin = rowStart[row];
    }
    // The caller's old buffer becomes the scratch space of the next call.
    pairs.swap(sortedPairs);
}

}  // namespace Vantor
