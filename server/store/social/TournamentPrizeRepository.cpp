/*
 * Writes one row for a range of places in a round, with the prize each of these places gets,
 * inside the caller's transaction.
 */
#include "server/store/social/TournamentPrizeRepository.h"

namespace server {

void TournamentPrizeRepository::record(Transaction& transaction, std::int64_t roundId,
                                       int firstPlace, int lastPlace, std::int64_t prizePerPlace) {
    transaction.execute(
        "INSERT INTO tournament_prizes (round_id, first_place, last_place, prize) "
        "VALUES (?, ?, ?, ?)",
        {roundId, firstPlace, lastPlace, prizePerPlace});
}

}  // namespace server
