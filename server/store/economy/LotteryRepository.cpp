/*
 * Stores each draw as a row and answers from those rows whether a player drew on a stage since a
 * given time.
 */
#include "server/store/economy/LotteryRepository.h"

namespace server {

std::optional<std::int64_t> LotteryRepository::recordDraw(Transaction& transaction,
                                                          std::int64_t playerId, int stage,
                                                          int sector, std::int64_t prize,
                                                          std::int64_t now) {
    // RETURNING hands back the new row's id from the same statement, so no row here means that the
    // insert failed.
    auto row = transaction.queryOne(
        "INSERT INTO lottery_draws (player_id, stage, sector, prize, created_at) VALUES (?, ?, ?, "
        "?, ?) RETURNING id",
        {playerId, stage, sector, prize, now});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

bool LotteryRepository::drewSince(Transaction& transaction, std::int64_t playerId, int stage,
                                  std::int64_t since) {
    // Only existence matters, so the query stops at the first match; a failed query also reads as
    // false.
    return transaction
        .queryOne(
            "SELECT 1 FROM lottery_draws WHERE player_id = ? AND stage = ? AND created_at >= ? "
            "LIMIT 1",
            {playerId, stage, since})
        .has_value();
}

}  // namespace server
