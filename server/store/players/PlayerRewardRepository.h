#pragma once

#include <cstdint>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the reward columns of the players table: claim times, rewarded app versions, the
// day's time bonuses and the stage-2 lottery entitlement.
class PlayerRewardRepository {
public:
    static void setDailyRewardTime(Transaction& transaction, std::int64_t playerId,
                                   std::int64_t time);
    static void setVideoRewardTime(Transaction& transaction, std::int64_t playerId,
                                   std::int64_t time);
    static void setRateVersion(Transaction& transaction, std::int64_t playerId,
                               std::string_view version);
    static void setShare(Transaction& transaction, std::int64_t playerId, std::int64_t time,
                         std::string_view version);
    static void setFreeCoins(Transaction& transaction, std::int64_t playerId, std::int64_t date,
                             int count);
    static void setLotteryEntitled(Transaction& transaction, std::int64_t playerId, bool entitled);
};

}  // namespace server
