/*
 * Combines the exact enumeration and the simulation sums into the figures of one report.
 * Frequencies come from the enumeration's counts, while the feature return and the volatility are
 * estimated from the power sums with 99 % intervals. The simulation must hold at least one paid
 * spin, as its sums are divided by that count.
 */
#include "tools/slots-sim/ThemeReport.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

constexpr long double kZ99 = 2.5758293035489004L;

// Returns of 0 and 2 give sum 2, squares 4 and count 2: mean 1, variance 4 / 2 - 1 = 1 and half
// width 2.576 * sqrt(1 / 2), about 1.82. Rounding can push a tiny variance below zero, so it is
// clamped before the root.
Estimate meanOf(long double sum, long double squares, long double count) {
    const long double mean = sum / count;
    const long double variance = squares / count - mean * mean;
    return {static_cast<double>(mean),
            static_cast<double>(kZ99 * std::sqrt(std::max(0.0L, variance) / count))};
}

// The sample standard deviation, with the interval of the delta method: the variance of the
// sample variance is (m4 - s^4) / n for the fourth central moment m4.
Estimate deviationOf(const SimulationTotals& totals) {
    const long double count = totals.paidSpins;
    const long double mean = totals.returnSum / count;
    const long double second = totals.returnSquares / count;
    const long double third = totals.returnCubes / count;
    const long double fourth = totals.returnFourths / count;
    const long double variance = second - mean * mean;
    // The fourth central moment expanded into raw moments, so no second pass over the spins is
    // needed. Returns of 0 and 2 have raw moments 1, 2, 4 and 8, giving 8 - 16 + 12 - 3 = 1.
    const long double centralFourth =
        fourth - 4 * mean * third + 6 * mean * mean * second - 3 * mean * mean * mean * mean;
    const long double deviation = std::sqrt(variance);
    const long double varianceOfVariance = (centralFourth - variance * variance) / count;
    // Dividing by twice the deviation turns the error of the variance into that of its square
    // root.
    return {static_cast<double>(deviation),
            static_cast<double>(kZ99 * std::sqrt(std::max(0.0L, varianceOfVariance)) /
                                (2 * deviation))};
}

// The index is the number of symbols, so this adds up the stop combinations showing at least the
// minimum that starts a feature.
std::uint64_t triggers(const BaseGameStatistics::Counts& bySymbols) {
    std::uint64_t sum = 0;
    for (std::size_t count = ThemeInfo::kFeatureMinimum; count < bySymbols.size(); ++count) {
        sum += bySymbols[count];
    }
    return sum;
}

}  // namespace

ThemeReport ThemeReport::build(const ThemeInfo& theme, const BaseGameStatistics& statistics,
                               const ReturnToPlayer& exact, const SimulationTotals& simulation) {
    ThemeReport report;
    report.theme = theme.number;
    report.name = theme.name;
    report.lines = statistics.lineCount;
    report.combinations = statistics.combinations;
    report.hitFrequency = statistics.probability(statistics.hits);
    report.lineWinFrequency = statistics.probability(statistics.lineWins);
    report.bigWinFrequency = statistics.probability(statistics.bigWins);
    report.freeSpinTriggerFrequency = statistics.probability(triggers(statistics.byScatters));
    report.bonusTriggerFrequency = statistics.probability(triggers(statistics.byBonusSymbols));
    report.exact = exact;
    report.paidSpins = simulation.paidSpins;
    report.features = meanOf(simulation.featureSum, simulation.featureSquares,
                             static_cast<long double>(simulation.paidSpins));
    // The lines part is exact and adds no sampling error, so the interval is that of the features
    // alone: 0.60 plus 0.35 ± 0.01 gives 0.95 ± 0.01.
    report.rtp = {exact.lines + report.features.value, report.features.halfWidth};
    report.volatility = deviationOf(simulation);
    // Spins won during free spins count as played but not as new triggers, so they raise this
    // average. A run without triggers reports 0 instead of dividing by zero.
    report.freeSpinsPerTrigger = simulation.freeSpinTriggers == 0
                                     ? 0
                                     : static_cast<double>(simulation.freeSpinsPlayed) /
                                           static_cast<double>(simulation.freeSpinTriggers);
    report.bonusPerGame = simulation.bonusGames == 0
                              ? 0
                              : static_cast<double>(simulation.bonusReturn / simulation.bonusGames);
    return report;
}

}  // namespace server
