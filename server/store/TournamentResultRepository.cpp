/*
 * Hands a player's settled tournament results over one at a time: a query picks the oldest
 * candidate, and a guarded update stamps its first hand-over.
 */
#include "server/store/TournamentResultRepository.h"

namespace server {

std::optional<TournamentAward> TournamentResultRepository::nextAward(Transaction& transaction,
                                                                     std::int64_t playerId,
                                                                     std::int64_t repeatSince) {
    // With repeatSince 1000, a row announced at 1200 is returned again and one announced at 900 is
    // not.
    auto row = transaction.queryOne(
        "SELECT id, prize, place, announced_at FROM tournament_results "
        "WHERE player_id = ? AND (announced_at = 0 OR announced_at >= ?) "
        "ORDER BY settled_at, id LIMIT 1",
        {playerId, repeatSince});
    if (!row) {
        return std::nullopt;
    }
    return TournamentAward{row->integer(0), row->integer(1), static_cast<int>(row->integer(2)),
                           row->integer(3)};
}

void TournamentResultRepository::markAnnounced(Transaction& transaction, std::int64_t resultId,
                                               std::int64_t now) {
    // The announced_at = 0 guard keeps the first stamp, so repeated hand-overs cannot extend the
    // repeat window.
    transaction.execute(
        "UPDATE tournament_results SET announced_at = ? WHERE id = ? AND announced_at = 0",
        {now, resultId});
}

}  // namespace server
