#pragma once
// Finds the overlapping pairs among many boxes without testing every pair: the boxes are
// sorted along the axis on which they spread most and swept, so only boxes whose extents
// meet on that axis are compared. The sort order is kept from call to call; boxes move
// little between steps, so re-sorting is nearly free.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Types.h"

namespace Vantor {

class BroadPhase {
public:
    struct Box {
        std::uint32_t index;  // the caller's number for the box, below 65536
        Entity entity;        // identity across calls, for keeping the sort order
        glm::vec2 min;
        glm::vec2 max;
    };

    // Fills `pairs` with (i << 16) | j, i < j being the boxes' indices, for every pair whose
    // boxes overlap under BoxesOverlap (touching included), in ascending order. A box with a
    // NaN corner or a minimum above its maximum overlaps whatever BoxesOverlap says it does:
    // it is compared with every other box.
    void FindPairs(const std::vector<Box>& boxes, std::vector<std::uint32_t>& pairs);

private:
    struct Sorted {
        float lo, hi;            // extent on the sweep axis
        float otherLo, otherHi;  // extent on the other axis
        std::uint32_t index;
    };

    void OrderLikeLastCall(const std::vector<Box>& boxes);
    void SortPairs(std::vector<std::uint32_t>& pairs);

    std::vector<Entity> lastOrder;        // entities in the order of the previous sort
    std::vector<std::uint32_t> positionOf;  // entity -> position in `boxes`, NO_POSITION when absent
    std::vector<std::uint32_t> sortedPositions;
    std::vector<std::uint32_t> irregular;   // positions of boxes that must be compared with all
    std::vector<std::uint32_t> irregularRank;
    std::vector<Sorted> sweep;
    std::vector<std::uint32_t> rowStart;
    std::vector<std::uint32_t> sortedPairs;
    int lastAxis = -1;
};

}  // namespace Vantor
