/*
 * Combines the odds of an enumerated paid spin with a theme's awards and the bonus ring into one
 * return figure. The free-spin share is whatever remains of the total once lines and bonus are
 * taken out.
 */
#include "server/math/ReturnToPlayer.h"

namespace server {

ReturnToPlayer ReturnToPlayer::exact(const BaseGameStatistics& statistics, const ThemeInfo& theme,
                                     const BonusRing& ring, double chipValueInTotalBets) {
    ReturnToPlayer result;
    result.lines = statistics.lineReturn();
    double chipsPerSpin = 0;
    for (std::size_t count = ThemeInfo::kFeatureMinimum; count <= ThemeInfo::kMaxFeatureSymbols;
         ++count) {
        result.freeSpinsPerSpin +=
            statistics.probability(statistics.byScatters[count]) * theme.freeSpins[count];
        chipsPerSpin +=
            statistics.probability(statistics.byBonusSymbols[count]) * theme.bonusChips[count];
    }
    result.bonus = chipsPerSpin * chipValueInTotalBets * ring.returnPerChip();
    result.total = (result.lines + result.bonus) / (1.0 - result.freeSpinsPerSpin);
    result.freeSpins = result.total - result.lines - result.bonus;
    return result;
}

}  // namespace server
