/*
 * Manages dated VIP cards: granting creates or extends a card, and while it runs the player can
 * claim its coins once every 24 hours. Each type has its own card with its own expiration and last
 * claim time, so the types run and pay independently. A claim checks the expiration first, then
 * the wait, and stores the claim time only after the coins are credited.
 */
#include "server/services/economy/VipService.h"

#include <string>

#include "server/base/Coins.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server {

std::int64_t VipService::dailyCoins(int type) {
    return Coins::fromWhole(type == 2 ? 2'000 : 500);
}

Outcome<std::vector<VipCard>> VipService::load(Transaction& transaction, std::string_view idCode) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<std::vector<VipCard>>::failure("unknown_player");
    }
    return Outcome<std::vector<VipCard>>::success(VipRepository::list(transaction, *playerId));
}

Outcome<CoinCredit> VipService::claimDaily(Transaction& transaction, std::string_view idCode,
                                           int type, std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<CoinCredit>::failure("unknown_player");
    }
    const auto card = VipRepository::find(transaction, *playerId, type);
    // The expiration is the last active second, so a claim at exactly that time still passes.
    if (!card || card->expiration < now) {
        return Outcome<CoinCredit>::failure("vip_inactive");
    }
    // A claim time of 0 means the card has not paid yet, so the first claim needs no wait.
    if (card->dailyRewardTime != 0 && now - card->dailyRewardTime < kDailySeconds) {
        return Outcome<CoinCredit>::failure("vip_daily_not_due");
    }
    const std::int64_t amount = dailyCoins(type);
    const auto balance = Ledger::changeCoins(transaction, *playerId, amount, "vip_daily",
                                             "vip" + std::to_string(type), now);
    if (!balance) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    VipRepository::setDailyRewardTime(transaction, *playerId, type, now);
    return Outcome<CoinCredit>::success({amount, *balance});
}

Outcome<VipCard> VipService::grant(Transaction& transaction, std::int64_t playerId, int type,
                                   int days, std::int64_t now) {
    if (!isType(type) || days < 1 || days > kLongestGrantDays) {
        return Outcome<VipCard>::failure("invalid_grant");
    }
    VipCard card = VipRepository::find(transaction, playerId, type).value_or(VipCard{type, 0, 0});
    // A running card is extended from the second after its end, so no paid time is lost; an
    // expired or new card starts now.
    const std::int64_t start = card.expiration >= now ? card.expiration + 1 : now;
    // The - 1 keeps the end inclusive. One day granted at 1,000 ends at 87,399; two more days then
    // start at 87,400 and end at 260,199.
    card.expiration = start + days * kDailySeconds - 1;
    // Only the expiration is written, so extending a card does not bring its next daily claim
    // forward.
    VipRepository::setExpiration(transaction, playerId, type, card.expiration);
    return Outcome<VipCard>::success(card);
}

}  // namespace server
