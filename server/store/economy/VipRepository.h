#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// A player's card of one VIP type.
struct VipCard {
    int type = 0;
    // Unix time until which the card is active (inclusive).
    std::int64_t expiration = 0;
    // Time of the last daily VIP coin claim, 0 for never.
    std::int64_t dailyRewardTime = 0;
};

// The SQL of the vip_cards table.
class VipRepository {
public:
    // Every card the player ever held, active or expired, by type.
    static std::vector<VipCard> list(Transaction& transaction, std::int64_t playerId);
    static std::optional<VipCard> find(Transaction& transaction, std::int64_t playerId, int type);
    // Creates the card or moves its expiration.
    static void setExpiration(Transaction& transaction, std::int64_t playerId, int type,
                              std::int64_t expiration);
    static void setDailyRewardTime(Transaction& transaction, std::int64_t playerId, int type,
                                   std::int64_t time);
};

}  // namespace server
