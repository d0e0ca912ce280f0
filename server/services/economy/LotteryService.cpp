/*
 * Turns the prize wheel for a player and pays what it lands on. A spin loads the player's record,
 * asks whether the stage may turn, draws a sector, stores the draw and then credits the prize. The
 * first stage depends on the day's time bonuses and on earlier draws, the second on a flag in the
 * player record that granting sets and a paid spin clears.
 */
#include "server/services/economy/LotteryService.h"

#include <string>

#include "server/services/economy/LotteryWheel.h"
#include "server/services/economy/TimeBonusService.h"
#include "server/store/economy/Ledger.h"
#include "server/store/economy/LotteryRepository.h"
#include "server/store/players/PlayerRepository.h"
#include "server/store/players/PlayerRewardRepository.h"

namespace server {
namespace {

// Why the stage may not turn now, or nothing when it may.
std::optional<std::string_view> refusal(Transaction& transaction, const PlayerRecord& record,
                                        int stage, std::int64_t now) {
    // The entitlement alone decides this stage: neither the time bonuses nor earlier draws of the
    // day matter.
    if (stage == LotteryService::kStageTwo) {
        return record.lotteryEntitled ? std::nullopt
                                      : std::optional<std::string_view>("lottery_not_entitled");
    }
    // The count falls back to 0 when the UTC day changes, so bonuses left over from yesterday do
    // not open today's turn.
    if (TimeBonusService::countOnDay(record, now) < TimeBonusService::kBonusesPerDay) {
        return "lottery_not_due";
    }
    if (LotteryRepository::drewSince(transaction, record.id, stage,
                                     TimeBonusService::startOfDay(now))) {
        return "lottery_done_today";
    }
    return std::nullopt;
}

}  // namespace

// The stage is not range-checked here; a value other than kStageTwo is held to the daily rules.
Outcome<LotteryDraw> LotteryService::spin(Transaction& transaction, std::string_view idCode,
                                          int stage, Random& random, std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<LotteryDraw>::failure("unknown_player");
    }
    const auto record = PlayerRepository::load(transaction, *playerId);
    if (!record) {
        return Outcome<LotteryDraw>::failure("store_failed");
    }
    if (const auto reason = refusal(transaction, *record, stage, now)) {
        return Outcome<LotteryDraw>::failure(*reason);
    }
    const int sector = LotteryWheel::draw(stage, random);
    const std::int64_t prize = LotteryWheel::prizeOf(stage, sector);
    // The draw is stored before the payment because its id becomes the ledger reference, tying the
    // coins to the sector that won them.
    const auto drawId =
        LotteryRepository::recordDraw(transaction, *playerId, stage, sector, prize, now);
    if (!drawId) {
        return Outcome<LotteryDraw>::failure("store_failed");
    }
    const auto balance = Ledger::changeCoins(transaction, *playerId, prize, "lottery",
                                             "lottery:" + std::to_string(*drawId), now);
    if (!balance) {
        return Outcome<LotteryDraw>::failure("store_failed");
    }
    // Cleared only after the prize is credited; the failure paths above return with the
    // entitlement untouched.
    if (stage == kStageTwo) {
        PlayerRewardRepository::setLotteryEntitled(transaction, *playerId, false);
    }
    return Outcome<LotteryDraw>::success({sector, prize, *balance});
}

Outcome<bool> LotteryService::grantEntitlement(Transaction& transaction, std::int64_t playerId) {
    const auto record = PlayerRepository::load(transaction, playerId);
    if (!record) {
        return Outcome<bool>::failure("unknown_player");
    }
    // The entitlement is a flag, not a counter, so a second grant before the spin would be lost;
    // it is refused instead.
    if (record->lotteryEntitled) {
        return Outcome<bool>::failure("lottery_already_entitled");
    }
    PlayerRewardRepository::setLotteryEntitled(transaction, playerId, true);
    return Outcome<bool>::success(true);
}

}  // namespace server
