#pragma once

#include <array>
#include <string>

#include "server/math/BonusStake.h"
#include "server/math/Random.h"

namespace server {

// One box of the bonus game's ring: an item box pays its multiplier for every chip on its item;
// a lucky box (item 0) pays nothing and gives free plays of the same stake.
struct BonusBox {
    std::string content;
    int item = 0;
    int multiplier = 0;
    int freePlays = 0;
    // Relative chance that the light stops here.
    int weight = 0;
};

// The 24 boxes of the bonus game, numbered clockwise as the client lays them out, and the draw
// of the box on which the light stops.
class BonusRing {
public:
    static constexpr int kBoxes = 24;

    BonusRing() = default;
    explicit BonusRing(const std::array<BonusBox, kBoxes>& boxes);

    const BonusBox& box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    int totalWeight() const { return totalWeight_; }

    int drawBox(Random& random) const;
    int prizeFor(int box, const BonusStake& stake) const;

    // Weighted multiplier sum of one item over all boxes; the chips a chip on it returns per
    // play is this divided by the total weight. Equal for every item on a fair ring.
    long weightedReturn(int item) const;
    // Expected free plays that one play gives.
    double expectedFreePlays() const;
    // Expected chips won per chip staked on any item, counting the free plays a stake earns.
    double returnPerChip() const;

private:
    std::array<BonusBox, kBoxes> boxes_{};
    int totalWeight_ = 0;
};

}  // namespace server
