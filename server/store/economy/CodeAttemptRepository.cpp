/*
 * Logs code attempts as timestamped rows per player and kind, and counts those from a given time
 * on.
 */
#include "server/store/economy/CodeAttemptRepository.h"

namespace server {

void CodeAttemptRepository::record(Transaction& transaction, std::int64_t playerId,
                                   std::string_view kind, std::int64_t now) {
    transaction.execute("INSERT INTO code_attempts (player_id, kind, created_at) VALUES (?, ?, ?)",
                        {playerId, kind, now});
}

std::int64_t CodeAttemptRepository::countSince(Transaction& transaction, std::int64_t playerId,
                                               std::string_view kind, std::int64_t since) {
    auto row = transaction.queryOne(
        "SELECT COUNT(*) FROM code_attempts WHERE player_id = ? AND kind = ? AND created_at >= ?",
        {playerId, kind, since});
    // COUNT yields a row even when nothing matches, so a missing row means a failed query,
    // reported here as 0.
    return row ? row->integer(0) : 0;
}

}  // namespace server
