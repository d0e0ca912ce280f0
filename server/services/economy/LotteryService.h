#pragma once

#include <cstdint>
#include <string_view>

#include "server/services/Outcome.h"
#include "server/store/Transaction.h"

namespace server {

class Random;

// A turn of the prize wheel: the sector the client lands on and the coins it paid.
struct LotteryDraw {
    int sector = 0;
    std::int64_t prize = 0;
    std::int64_t balance = 0;
};

// The lottery wheel. Stage 1 turns once per UTC day, after the day's four time bonuses; stage
// 2 turns once per entitlement, which operators grant and the turn uses up.
class LotteryService {
public:
    static constexpr int kStageOne = 0;
    static constexpr int kStageTwo = 1;

    static Outcome<LotteryDraw> spin(Transaction& transaction, std::string_view idCode, int stage,
                                     Random& random, std::int64_t now);
    // Sets the stage-2 entitlement; fails when the player holds it already.
    static Outcome<bool> grantEntitlement(Transaction& transaction, std::int64_t playerId);
};

}  // namespace server
