#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "server/math/Paytable.h"
#include "server/math/ThemeInfo.h"

namespace server {

// A symbol that wins on a line, with its count of a kind (wilds included).
struct LineWinner {
    int symbol = 0;
    int count = 0;
};

// What one line of five symbols pays, by the rule the client animates: ordinary symbols are
// counted wherever they stand on the line, the wilds join the most frequent one (on a tie the
// highest), and a symbol wins with 3 or more of a kind, or with 2 of a kind when it is one of
// the high symbols. A line pays the sum of its winners' pay values.
class LineEvaluator {
public:
    static constexpr int kCells = 5;
    // Ordinary symbols from this value on (elements 7 and up) win with 2 of a kind.
    static constexpr int kFirstTwoOfAKindSymbol = 6;
    // At most two different symbols can win among five cells.
    using Winners = std::vector<LineWinner>;
    using Symbols = std::array<int, kCells>;

    // `elementCount` is at most ThemeInfo::kMaxElements.
    LineEvaluator(int elementCount, const Paytable& paytable);

    // The winners of a line, straight from the rule.
    Winners winners(const Symbols& symbols) const;
    // The pay of a line in bets per line, from the table built with `winners`.
    int pay(const Symbols& symbols) const { return payAt(indexOf(symbols)); }

    // Lines are keyed by their symbols as a number in base `elementCount`, reel 0 the highest
    // digit; the pay table holds one entry per key.
    int indexOf(const Symbols& symbols) const;
    int payAt(int index) const { return table_[static_cast<std::size_t>(index)]; }
    int elementCount() const { return elementCount_; }

private:
    int elementCount_;
    std::vector<std::uint16_t> table_;
};

}  // namespace server
