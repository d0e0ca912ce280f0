#pragma once

#include "server/math/BaseGameStatistics.h"
#include "server/math/BonusRing.h"
#include "server/math/ThemeInfo.h"

namespace server {

// A theme's return per unit of total bet, split by source. Free spins replay the paid spin at
// no cost, so a paid spin is worth (lines + bonus) / (1 - free spins it earns on average).
struct ReturnToPlayer {
    double lines = 0;
    double bonus = 0;
    // Free spins a spin earns on average.
    double freeSpinsPerSpin = 0;
    double freeSpins = 0;
    double total = 0;

    // The exact figures from the enumerated paid spin; the bonus game returns the same per chip
    // wherever the chips go, so its worth follows from the ring alone.
    static ReturnToPlayer exact(const BaseGameStatistics& statistics, const ThemeInfo& theme,
                                const BonusRing& ring, double chipValueInTotalBets);
};

}  // namespace server
