/*
 * Merges partial counts of a slot machine's stop combinations and turns the sums into rates.
 * Partial results are folded together with `add`, and the ratios are meaningful once
 * `combinations` and `lineCount` are non-zero. `add` leaves `lineCount` alone, so the parts must
 * share one line count and cover different combinations.
 */
#include "server/math/BaseGameStatistics.h"

#include <cmath>

namespace server {

void BaseGameStatistics::add(const BaseGameStatistics& other) {
    combinations += other.combinations;
    totalPay += other.totalPay;
    sumOfSquaredPays += other.sumOfSquaredPays;
    lineWins += other.lineWins;
    hits += other.hits;
    bigWins += other.bigWins;
    for (std::size_t count = 0; count < byScatters.size(); ++count) {
        byScatters[count] += other.byScatters[count];
        byBonusSymbols[count] += other.byBonusSymbols[count];
    }
}

double BaseGameStatistics::lineReturn() const {
    return static_cast<double>(totalPay) /
           (static_cast<double>(combinations) * static_cast<double>(lineCount));
}

// Square root of the mean square less the squared mean. Dividing by the lines turns bets per line
// into total bets, hence the squared divisor under the squares. Two combinations paying 0 and 2 on
// one line give mean 1, mean square 2 and deviation 1.
double BaseGameStatistics::lineDeviation() const {
    const long double total = static_cast<long double>(combinations);
    const long double lines = lineCount;
    const long double mean = static_cast<long double>(totalPay) / total / lines;
    const long double meanSquare = sumOfSquaredPays / total / (lines * lines);
    return static_cast<double>(std::sqrt(meanSquare - mean * mean));
}

double BaseGameStatistics::probability(std::uint64_t count) const {
    return static_cast<double>(count) / static_cast<double>(combinations);
}

double BaseGameStatistics::triggerProbability(const Counts& bySymbols) const {
    std::uint64_t triggers = 0;
    for (std::size_t count = ThemeInfo::kFeatureMinimum; count < bySymbols.size(); ++count) {
        triggers += bySymbols[count];
    }
    return probability(triggers);
}

}  // namespace server
