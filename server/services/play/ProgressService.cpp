/*
 * Adds experience to a standing in memory and works out what the completed levels pay.
 */
#include "server/services/play/ProgressService.h"

#include <algorithm>

#include "server/base/Coins.h"

namespace server {

std::int64_t ProgressService::award(PlayerStanding& standing, std::uint64_t experience) {
    const LevelProgress progress =
        PlayerProgress::addExperience(static_cast<unsigned>(standing.level),
                                      static_cast<std::uint64_t>(standing.exp), experience);
    standing.level = static_cast<int>(progress.level);
    standing.exp = static_cast<std::int64_t>(progress.experience);
    // Level and experience are already updated here, since the bar moves without a level being
    // completed; points, status and coins change only with a level.
    if (progress.levelsGained == 0) {
        return 0;
    }
    standing.statusPoints += static_cast<std::int64_t>(progress.rewardStatusPoints);
    // A status level is never taken back, also when it was granted beyond the points.
    standing.statusLevel =
        std::max(standing.statusLevel, static_cast<int>(PlayerProgress::statusLevelFor(
                                           static_cast<std::uint64_t>(standing.statusPoints))));
    // The reward is in whole coins, while balances count millionths.
    return Coins::fromWhole(static_cast<std::int64_t>(progress.rewardCoins));
}

}  // namespace server
