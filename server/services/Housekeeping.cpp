/*
 * Runs two independent steps, settlement and purge; a reported failure of either is logged as a
 * warning and does not reach the caller.
 */
#include "server/services/Housekeeping.h"

#include <string>

#include "server/base/Logger.h"
#include "server/services/social/TournamentSettlement.h"
#include "server/store/players/DevIdentityRepository.h"
#include "server/store/social/NoticeRepository.h"

namespace server {

void Housekeeping::run(Store& store, std::int64_t now, Logger& logger) {
    if (!TournamentSettlement::settleDue(store, now)) {
        logger.warning("tournament_settlement_failed");
    }
    std::int64_t notices = 0;
    std::int64_t tokens = 0;
    // Both purges share one write, and their counts are reported only once it has succeeded.
    // Tokens are judged against now itself, notices against a cutoff one day earlier: now = 100000
    // gives 13600.
    const bool purged = store.write([&](Transaction& transaction) {
        notices = NoticeRepository::purge(transaction, now - kNoticeRetentionSeconds);
        tokens = DevIdentityRepository::purgeTokens(transaction, now);
        return true;
    });
    if (!purged) {
        logger.warning("housekeeping_purge_failed");
    } else if (notices > 0 || tokens > 0) {
        logger.info("housekeeping_purged",
                    {{"notices", std::to_string(notices)}, {"tokens", std::to_string(tokens)}});
    }
}

}  // namespace server
