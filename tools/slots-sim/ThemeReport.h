#pragma once

#include <cstdint>
#include <string>

#include "server/math/BaseGameStatistics.h"
#include "server/math/ReturnToPlayer.h"
#include "server/math/ThemeInfo.h"
#include "tools/slots-sim/SimulationTotals.h"

namespace server {

// A simulated figure with the half width of its 99 % confidence interval.
struct Estimate {
    double value = 0;
    double halfWidth = 0;
};

// Everything slots-sim tells about one theme at full lines: the exact paid spin from the
// enumeration, the simulated features and the whole return and its spread, in total bets.
struct ThemeReport {
    int theme = 0;
    std::string name;
    int lines = 0;
    std::uint64_t combinations = 0;
    double hitFrequency = 0;
    double lineWinFrequency = 0;
    double bigWinFrequency = 0;
    double freeSpinTriggerFrequency = 0;
    double bonusTriggerFrequency = 0;
    ReturnToPlayer exact;
    std::uint64_t paidSpins = 0;
    // The exact lines return plus the simulated features: the estimate of the whole return.
    Estimate rtp;
    Estimate features;
    // Standard deviation of a paid spin's whole return.
    Estimate volatility;
    double freeSpinsPerTrigger = 0;
    double bonusPerGame = 0;

    static ThemeReport build(const ThemeInfo& theme, const BaseGameStatistics& statistics,
                             const ReturnToPlayer& exact, const SimulationTotals& simulation);
};

}  // namespace server
