/*
 * Decides whether one of the shop's free rewards is due and pays it. A claim loads the player
 * record, tests the field that belongs to the requested kind, writes the new time or version back
 * and then credits the coins through the ledger. Sharing also compares app versions, which are
 * parsed into lists of numbers so that they order numerically.
 */
#include "server/services/economy/ShopRewardService.h"

#include <charconv>
#include <vector>

#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"
#include "server/store/players/PlayerRewardRepository.h"

namespace server {
namespace {

// A time of 0 stands for never claimed and is due at once. The wait ends exactly on the interval:
// a daily bonus taken at 100,000 is due again at 186,400.
bool elapsed(std::int64_t since, std::int64_t seconds, std::int64_t now) {
    return since == 0 || now - since >= seconds;
}

// Splits at the points and keeps a part that does not start with a number, or is too large for 64
// bits, as 0, since from_chars then leaves the value alone. A part such as "2b" reads as 2.
std::vector<std::int64_t> versionNumbers(std::string_view version) {
    std::vector<std::int64_t> numbers;
    while (!version.empty()) {
        const std::size_t point = version.find('.');
        const std::string_view digits = version.substr(0, point);
        std::int64_t number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        numbers.push_back(number);
        version = point == std::string_view::npos ? std::string_view() : version.substr(point + 1);
    }
    // "1.2" and "1.2.0" are the same version.
    while (!numbers.empty() && numbers.back() == 0) {
        numbers.pop_back();
    }
    return numbers;
}

const char* reasonOf(ShopRewardService::Kind kind) {
    switch (kind) {
        case ShopRewardService::Kind::Daily:
            return "daily_reward";
        case ShopRewardService::Kind::Video:
            return "video_reward";
        case ShopRewardService::Kind::Rate:
            return "rate_reward";
        case ShopRewardService::Kind::Share:
            return "share_reward";
    }
    return "";
}

}  // namespace

bool ShopRewardService::isNewerVersion(std::string_view version, std::string_view earlier) {
    // Vectors compare element by element, so "1.10" is newer than "1.9", which a text comparison
    // would get wrong. When one list is the start of the other, the longer is newer: "1.2.1"
    // follows "1.2".
    return versionNumbers(version) > versionNumbers(earlier);
}

Outcome<CoinCredit> ShopRewardService::claim(Transaction& transaction, std::string_view idCode,
                                             Kind kind, std::string_view version,
                                             std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<CoinCredit>::failure("unknown_player");
    }
    const auto record = PlayerRepository::load(transaction, *playerId);
    if (!record) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    std::int64_t amount = 0;
    switch (kind) {
        case Kind::Daily:
            if (!elapsed(record->dailyRewardTime, kDailySeconds, now)) {
                return Outcome<CoinCredit>::failure("reward_not_due");
            }
            // The new time is written before the payment, in the same transaction; the other kinds
            // keep this order too.
            PlayerRewardRepository::setDailyRewardTime(transaction, *playerId, now);
            amount = kDailyCoins;
            break;
        case Kind::Video:
            if (!elapsed(record->videoRewardTime, kVideoSeconds, now)) {
                return Outcome<CoinCredit>::failure("reward_not_due");
            }
            PlayerRewardRepository::setVideoRewardTime(transaction, *playerId, now);
            amount = kVideoCoins;
            break;
        case Kind::Rate:
            // Any stored version blocks the bonus; unlike sharing, a newer app version does not
            // open it again.
            if (!record->rateVersion.empty()) {
                return Outcome<CoinCredit>::failure("reward_not_due");
            }
            PlayerRewardRepository::setRateVersion(transaction, *playerId, version);
            amount = kRateCoins;
            break;
        case Kind::Share:
            // Both conditions must hold: a newer version within 24 hours of the last share is
            // refused, and so is the same version after any wait. A first share passes with "1.0",
            // against an empty version and a time of 0.
            if (!isNewerVersion(version, record->shareVersion) ||
                !elapsed(record->shareTime, kShareSeconds, now)) {
                return Outcome<CoinCredit>::failure("reward_not_due");
            }
            PlayerRewardRepository::setShare(transaction, *playerId, now, version);
            amount = kShareCoins;
            break;
    }
    const auto balance =
        Ledger::changeCoins(transaction, *playerId, amount, reasonOf(kind), version, now);
    if (!balance) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    return Outcome<CoinCredit>::success({amount, *balance});
}

}  // namespace server
