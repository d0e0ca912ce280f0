/*
 * Draws boxes by weight and works out what they pay, for a single play and on average. The
 * constructor sums the weights once, and the draw and the averages all divide by or draw against
 * that total.
 */
#include "server/math/BonusRing.h"

namespace server {

BonusRing::BonusRing(const std::array<BonusBox, kBoxes>& boxes) : boxes_(boxes) {
    for (const BonusBox& entry : boxes_) {
        totalWeight_ += entry.weight;
    }
}

int BonusRing::drawBox(Random& random) const {
    auto remaining = static_cast<int>(random.below(static_cast<std::uint64_t>(totalWeight_)));
    for (int index = 0; index < kBoxes; ++index) {
        // The draw falls in the first box whose running weight sum exceeds it: with weights 2 and
        // 3 first, a draw of 1 gives box 0 and a draw of 2 gives box 1. A box of weight 0 is never
        // chosen here.
        remaining -= boxes_[static_cast<std::size_t>(index)].weight;
        if (remaining < 0) {
            return index;
        }
    }
    return kBoxes - 1;
}

int BonusRing::prizeFor(int index, const BonusStake& stake) const {
    const BonusBox& entry = box(index);
    // Item 0 must be caught first, because `chipsOn` indexes from item 1.
    return entry.item == 0 ? 0 : stake.chipsOn(entry.item) * entry.multiplier;
}

long BonusRing::weightedReturn(int item) const {
    long sum = 0;
    for (const BonusBox& entry : boxes_) {
        if (entry.item == item) {
            sum += static_cast<long>(entry.weight) * entry.multiplier;
        }
    }
    return sum;
}

double BonusRing::expectedFreePlays() const {
    double sum = 0;
    for (const BonusBox& entry : boxes_) {
        sum += static_cast<double>(entry.weight) * entry.freePlays;
    }
    return sum / totalWeight_;
}

// Item 1 stands for all items, which holds only while their weighted returns are equal. The free
// play series converges only below one expected free play per play: 0.2 gives 1 / 0.8 = 1.25 plays
// per paid one.
double BonusRing::returnPerChip() const {
    // Every play of a stake is followed by its free plays, which earn more free plays in turn.
    const double playsPerPaidPlay = 1.0 / (1.0 - expectedFreePlays());
    return static_cast<double>(weightedReturn(1)) / totalWeight_ * playsPerPaidPlay;
}

}  // namespace server
