/*
 * Applies experience to a standing in memory and pays level rewards through the ledger, within the
 * caller's transaction. The standing changes before the credit is tried, so after a false result
 * it already holds the new level, and saving it would keep a level whose coins were not paid.
 */
#include "server/services/ProgressService.h"

#include <algorithm>

#include "server/base/Coins.h"
#include "server/store/Ledger.h"

namespace server {

bool ProgressService::award(Transaction& transaction, PlayerStanding& standing,
                            std::uint64_t experience, std::string_view reference,
                            std::int64_t now) {
    const LevelProgress progress =
        PlayerProgress::addExperience(static_cast<unsigned>(standing.level),
                                      static_cast<std::uint64_t>(standing.exp), experience);
    standing.level = static_cast<int>(progress.level);
    standing.exp = static_cast<std::int64_t>(progress.experience);
    if (progress.levelsGained == 0) {
        return true;
    }
    // Reached only when a level was completed; plain experience leaves the status fields alone.
    standing.statusPoints += static_cast<std::int64_t>(progress.rewardStatusPoints);
    // A status level is never taken back, also when it was granted beyond the points.
    standing.statusLevel =
        std::max(standing.statusLevel, static_cast<int>(PlayerProgress::statusLevelFor(
                                           static_cast<std::uint64_t>(standing.statusPoints))));
    const std::int64_t coins = Coins::fromWhole(static_cast<std::int64_t>(progress.rewardCoins));
    // A zero reward counts as success and writes nothing to the ledger.
    return coins == 0 ||
           Ledger::changeCoins(transaction, standing.id, coins, "level_up", reference, now);
}

}  // namespace server
