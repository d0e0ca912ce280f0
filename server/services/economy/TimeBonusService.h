#pragma once

#include <cstdint>
#include <string_view>

#include "server/base/Coins.h"
#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"
#include "server/store/players/PlayerRecord.h"

namespace server {

// The lobby's time bonus: four a day (UTC days), each an interval after the one before, the
// interval shortened by the player's VIP card.
class TimeBonusService {
public:
    static constexpr int kBonusesPerDay = 4;
    static constexpr std::int64_t kSecondsPerDay = 86'400;
    // The n-th bonus of the day pays n times this.
    static constexpr std::int64_t kCoinsPerStep = Coins::fromWhole(500);

    // Seconds between two bonuses for the highest active VIP type (0 for none).
    static std::int64_t intervalFor(int vipType);
    static std::int64_t startOfDay(std::int64_t time);
    // The bonuses collected on the day of `now`: the stored count belongs to the day of the
    // last collection and reads as 0 on any later day.
    static int countOnDay(const PlayerRecord& record, std::int64_t now);
    static std::int64_t amountOf(int bonusNumber) { return kCoinsPerStep * bonusNumber; }

    // Pays the next bonus of the day when it is due.
    static Outcome<CoinCredit> claim(Transaction& transaction, std::string_view idCode,
                                     std::int64_t now);
};

}  // namespace server
