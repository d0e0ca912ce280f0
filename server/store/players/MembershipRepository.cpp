/*
 * Answers membership questions about a player straight from the vip_cards and banks tables,
 * without writing to either.
 */
#include "server/store/players/MembershipRepository.h"

namespace server {

int MembershipRepository::activeVipType(Transaction& transaction, std::int64_t playerId,
                                        std::int64_t now) {
    // MAX over no rows gives a single null row, which COALESCE turns into 0. With types 1 and 3
    // active and type 5 expired, the result is 3.
    auto row = transaction.queryOne(
        "SELECT COALESCE(MAX(vip_type), 0) FROM vip_cards WHERE player_id = ? AND expiration >= ?",
        {playerId, now});
    return row ? static_cast<int>(row->integer(0)) : 0;
}

bool MembershipRepository::hasActiveBank(Transaction& transaction, std::int64_t playerId) {
    return transaction.queryOne("SELECT 1 FROM banks WHERE player_id = ? LIMIT 1", {playerId})
        .has_value();
}

}  // namespace server
