/*
 * Works out line pays by rule once and keeps them in a table for fast lookup. The constructor
 * walks every possible line of five symbols, finds its winners and stores the summed pay under the
 * key that `indexOf` computes. Filling the table relies on `winners` needing only `elementCount_`,
 * which is set before.
 */
#include "server/math/LineEvaluator.h"

namespace server {

namespace {

int payOf(const LineEvaluator::Winners& winners, const Paytable& paytable) {
    int sum = 0;
    for (const LineWinner& winner : winners) {
        sum += paytable.pay(winner.symbol, winner.count);
    }
    return sum;
}

}  // namespace

LineEvaluator::LineEvaluator(int elementCount, const Paytable& paytable)
    : elementCount_(elementCount) {
    int size = 1;
    for (int cell = 0; cell < kCells; ++cell) {
        size *= elementCount_;
    }
    table_.resize(static_cast<std::size_t>(size));
    Symbols symbols{};
    for (int index = 0; index < size; ++index) {
        // Undoes `indexOf`, last cell first: with 10 elements, key 12345 becomes symbols 1, 2, 3,
        // 4, 5.
        int rest = index;
        for (int cell = kCells - 1; cell >= 0; --cell) {
            symbols[static_cast<std::size_t>(cell)] = rest % elementCount_;
            rest /= elementCount_;
        }
        // Entries are 16 bits wide, so a line's summed pay must stay below 65536.
        table_[static_cast<std::size_t>(index)] =
            static_cast<std::uint16_t>(payOf(winners(symbols), paytable));
    }
}

LineEvaluator::Winners LineEvaluator::winners(const Symbols& symbols) const {
    // The wild is the third element from the end; the two after it are not counted and win nothing
    // here.
    const int wild = elementCount_ - 3;
    std::array<int, ThemeInfo::kMaxElements> counts{};
    int wilds = 0;
    for (const int symbol : symbols) {
        if (symbol == wild) {
            ++wilds;
        } else if (symbol >= 0 && symbol < wild) {
            ++counts[static_cast<std::size_t>(symbol)];
        }
    }
    if (wilds > 0) {
        int best = -1;
        for (int symbol = 0; symbol < wild; ++symbol) {
            if (best < 0 || counts[static_cast<std::size_t>(symbol)] >=
                                counts[static_cast<std::size_t>(best)]) {
                best = symbol;
            }
        }
        // A line with no ordinary symbol has nothing for the wilds to join, so five wilds pay
        // nothing.
        if (best >= 0 && counts[static_cast<std::size_t>(best)] > 0) {
            counts[static_cast<std::size_t>(best)] += wilds;
        }
    }
    Winners result;
    for (int symbol = 0; symbol < wild; ++symbol) {
        const int count = counts[static_cast<std::size_t>(symbol)];
        if (count >= 3 || (count == 2 && symbol >= kFirstTwoOfAKindSymbol)) {
            result.push_back({symbol, count});
        }
    }
    return result;
}

// Each symbol must lie between 0 and `elementCount_` - 1, otherwise two lines could share a key or
// the key could leave the table.
int LineEvaluator::indexOf(const Symbols& symbols) const {
    int index = 0;
    for (const int symbol : symbols) {
        index = index * elementCount_ + symbol;
    }
    return index;
}

}  // namespace server
