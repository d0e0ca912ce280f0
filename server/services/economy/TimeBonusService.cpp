/*
 * Pays the rising bonuses that players collect through the day. The record's last collection time
 * and count drive everything: together they give the bonuses already taken today and the moment
 * the next is due. A claim pays first and then stores both values, and the lottery reads the same
 * count to open its daily turn.
 */
#include "server/services/economy/TimeBonusService.h"

#include <string>

#include "server/store/economy/Ledger.h"
#include "server/store/players/MembershipRepository.h"
#include "server/store/players/PlayerRepository.h"
#include "server/store/players/PlayerRewardRepository.h"

namespace server {

// Waits of 30 minutes, 90 minutes and two hours; an unknown type gets the longest.
std::int64_t TimeBonusService::intervalFor(int vipType) {
    switch (vipType) {
        case 2:
            return 1'800;
        case 1:
            return 5'400;
        default:
            return 7'200;
    }
}

std::int64_t TimeBonusService::startOfDay(std::int64_t time) {
    // Drops the seconds since midnight UTC: 200,000 gives 172,800. This holds for times from 0 on,
    // as % rounds towards zero.
    return time - time % kSecondsPerDay;
}

int TimeBonusService::countOnDay(const PlayerRecord& record, std::int64_t now) {
    return startOfDay(record.freeCoinDate) == startOfDay(now) ? record.freeCoinCount : 0;
}

Outcome<CoinCredit> TimeBonusService::claim(Transaction& transaction, std::string_view idCode,
                                            std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<CoinCredit>::failure("unknown_player");
    }
    const auto record = PlayerRepository::load(transaction, *playerId);
    if (!record) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    const int collected = countOnDay(*record, now);
    if (collected >= kBonusesPerDay) {
        return Outcome<CoinCredit>::failure("time_bonus_used_up");
    }
    const int vipType = MembershipRepository::activeVipType(transaction, *playerId, now);
    // The wait carries over midnight although the count restarts: without a card, a bonus taken at
    // 23:30 makes the next one due at 01:30, as number 1 of the new day. The card is read at claim
    // time, so one that ran out meanwhile no longer shortens the wait.
    if (record->freeCoinDate != 0 && now < record->freeCoinDate + intervalFor(vipType)) {
        return Outcome<CoinCredit>::failure("time_bonus_not_due");
    }
    const int bonusNumber = collected + 1;
    // The four bonuses pay 500, 1,000, 1,500 and 2,000 coins, 5,000 a day.
    const std::int64_t amount = amountOf(bonusNumber);
    const auto balance = Ledger::changeCoins(transaction, *playerId, amount, "time_bonus",
                                             std::to_string(bonusNumber), now);
    if (!balance) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    PlayerRewardRepository::setFreeCoins(transaction, *playerId, now, bonusNumber);
    return Outcome<CoinCredit>::success({amount, *balance});
}

}  // namespace server
