#pragma once

#include <cstdint>
#include <string_view>

#include "server/base/Coins.h"
#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"

namespace server {

// The free rewards of the shop ("reward"), each paid only when due: the daily bonus once per
// 24 hours, the video bonus once per hour, the rating bonus once per player, the sharing bonus
// once per newer app version and at most once per 24 hours.
class ShopRewardService {
public:
    enum class Kind { Daily = 1, Video = 2, Rate = 3, Share = 4 };

    static constexpr std::int64_t kDailyCoins = Coins::fromWhole(1'000);
    static constexpr std::int64_t kVideoCoins = Coins::fromWhole(500);
    static constexpr std::int64_t kRateCoins = Coins::fromWhole(2'000);
    static constexpr std::int64_t kShareCoins = Coins::fromWhole(500);
    static constexpr std::int64_t kDailySeconds = 86'400;
    static constexpr std::int64_t kVideoSeconds = 3'600;
    static constexpr std::int64_t kShareSeconds = 86'400;

    // `version` is the client's app version, digits separated by points.
    static Outcome<CoinCredit> claim(Transaction& transaction, std::string_view idCode, Kind kind,
                                     std::string_view version, std::int64_t now);
    // Whether `version` comes after `earlier` (compared number by number; "" comes first).
    static bool isNewerVersion(std::string_view version, std::string_view earlier);
};

}  // namespace server
