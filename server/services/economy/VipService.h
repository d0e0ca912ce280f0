#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"
#include "server/store/economy/VipRepository.h"

namespace server {

// VIP cards of types 1 and 2: each active until its expiration, each paying its daily VIP
// coins once per 24 hours while active. Operators grant them.
class VipService {
public:
    static constexpr std::int64_t kDailySeconds = 86'400;
    static constexpr int kLongestGrantDays = 3'650;

    static bool isType(std::int64_t type) { return type == 1 || type == 2; }
    // Millionths of a coin per daily claim: 500 coins for type 1, 2,000 for type 2.
    static std::int64_t dailyCoins(int type);

    static Outcome<std::vector<VipCard>> load(Transaction& transaction, std::string_view idCode);
    static Outcome<CoinCredit> claimDaily(Transaction& transaction, std::string_view idCode,
                                          int type, std::int64_t now);
    // Adds `days` whole days to the card: from now when it is inactive, else from its
    // expiration. A fresh card of N days expires one second before N days from now, so that
    // the client's days-left badge shows N.
    static Outcome<VipCard> grant(Transaction& transaction, std::int64_t playerId, int type,
                                  int days, std::int64_t now);
};

}  // namespace server
