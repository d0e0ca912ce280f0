#pragma once

#include <array>
#include <cstdint>

#include "server/math/ThemeInfo.h"

namespace server {

// Exact figures of a machine's paid spin over every combination of reel stops, at a given line
// count; pays are in bets per line.
struct BaseGameStatistics {
    using Counts = std::array<std::uint64_t, ThemeInfo::kMaxFeatureSymbols + 1>;

    int lineCount = 0;
    std::uint64_t combinations = 0;
    std::uint64_t totalPay = 0;
    long double sumOfSquaredPays = 0;
    // Combinations whose lines pay something.
    std::uint64_t lineWins = 0;
    // Combinations that pay something or start a feature.
    std::uint64_t hits = 0;
    std::uint64_t bigWins = 0;
    // Combinations by the number of scatters, and of bonus symbols, in the window (five or
    // more counted as five).
    Counts byScatters{};
    Counts byBonusSymbols{};

    void add(const BaseGameStatistics& other);

    // The lines' return per unit bet.
    double lineReturn() const;
    // Standard deviation of the lines' pay of one spin, in total bets.
    double lineDeviation() const;
    double probability(std::uint64_t count) const;
    // Chance that a spin starts the feature whose symbol counts are given.
    double triggerProbability(const Counts& bySymbols) const;
};

}  // namespace server
