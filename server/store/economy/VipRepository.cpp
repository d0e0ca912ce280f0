/*
 * Reads and writes a player's VIP cards, one row per player and type. Expirations are upserted, so
 * the first one creates the card, while the daily reward time changes only on a card that exists.
 * Expired cards are returned like the others, since no query looks at the clock.
 */
#include "server/store/economy/VipRepository.h"

namespace server {
namespace {

// Reads by position, so both SELECT lists must keep the order type, expiration, daily reward time.
VipCard cardOf(const SqlRow& row) {
    return {static_cast<int>(row.integer(0)), row.integer(1), row.integer(2)};
}

}  // namespace

std::vector<VipCard> VipRepository::list(Transaction& transaction, std::int64_t playerId) {
    std::vector<VipCard> cards;
    for (const SqlRow& row : transaction.query(
             "SELECT vip_type, expiration, daily_reward_time FROM vip_cards WHERE player_id = ? "
             "ORDER BY vip_type",
             {playerId})) {
        cards.push_back(cardOf(row));
    }
    return cards;
}

std::optional<VipCard> VipRepository::find(Transaction& transaction, std::int64_t playerId,
                                           int type) {
    auto row = transaction.queryOne(
        "SELECT vip_type, expiration, daily_reward_time FROM vip_cards WHERE player_id = ? AND "
        "vip_type = ?",
        {playerId, type});
    if (!row) {
        return std::nullopt;
    }
    return cardOf(*row);
}

void VipRepository::setExpiration(Transaction& transaction, std::int64_t playerId, int type,
                                  std::int64_t expiration) {
    // On a conflict only expiration is replaced, so renewing a card keeps its daily_reward_time.
    transaction.execute(
        "INSERT INTO vip_cards (player_id, vip_type, expiration) VALUES (?, ?, ?) "
        "ON CONFLICT (player_id, vip_type) DO UPDATE SET expiration = excluded.expiration",
        {playerId, type, expiration});
}

void VipRepository::setDailyRewardTime(Transaction& transaction, std::int64_t playerId, int type,
                                       std::int64_t time) {
    // Without a card of this type no row matches, and the caller is not told.
    transaction.execute(
        "UPDATE vip_cards SET daily_reward_time = ? WHERE player_id = ? AND vip_type = ?",
        {time, playerId, type});
}

}  // namespace server
