/*
 * Lists, cashes and opens players' banks inside a transaction the caller owns, reporting each
 * refusal as a reason. The amounts move through the ledger, while the bank rows are found and
 * opened through the repository. The reason store_failed can follow a change already made in the
 * transaction, so the caller must not commit after it.
 */
#include "server/services/economy/BankService.h"

#include <string>

#include "server/base/Coins.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server {

// Any type other than 2 gets 5,000 coins, so the type has to be validated beforehand, as
// activate() does.
std::int64_t BankService::defaultBalance(int type) {
    return Coins::fromWhole(type == 2 ? 15'000 : 5'000);
}

Outcome<std::vector<Bank>> BankService::load(Transaction& transaction, std::string_view idCode) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<std::vector<Bank>>::failure("unknown_player");
    }
    return Outcome<std::vector<Bank>>::success(BankRepository::list(transaction, *playerId));
}

Outcome<CoinCredit> BankService::cash(Transaction& transaction, std::string_view idCode, int type,
                                      std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<CoinCredit>::failure("unknown_player");
    }
    const auto bank = BankRepository::find(transaction, *playerId, type);
    if (!bank) {
        return Outcome<CoinCredit>::failure("bank_inactive");
    }
    // Stops an empty bank from producing ledger changes of zero coins.
    if (bank->balance <= 0) {
        return Outcome<CoinCredit>::failure("bank_empty");
    }
    const std::string reference = "bank" + std::to_string(type);
    // The same amount leaves the bank and enters the player's coins, under one reason and
    // reference, so the two ledger changes can be matched.
    const auto emptied = Ledger::changeBank(transaction, *playerId, type, -bank->balance,
                                            "bank_cash", reference, now);
    const auto balance =
        Ledger::changeCoins(transaction, *playerId, bank->balance, "bank_cash", reference, now);
    if (!emptied || !balance) {
        return Outcome<CoinCredit>::failure("store_failed");
    }
    return Outcome<CoinCredit>::success({bank->balance, *balance});
}

Outcome<Bank> BankService::activate(Transaction& transaction, std::int64_t playerId, int type,
                                    std::int64_t now) {
    if (!isType(type)) {
        return Outcome<Bank>::failure("invalid_bank_type");
    }
    // Opening comes before the deposit, because a bank without a row takes nothing. A bank that is
    // already open is refused here, before it could receive the opening balance again.
    if (!BankRepository::open(transaction, playerId, type, now)) {
        return Outcome<Bank>::failure("bank_already_active");
    }
    const auto balance =
        Ledger::changeBank(transaction, playerId, type, defaultBalance(type), "bank_open", "", now);
    if (!balance) {
        return Outcome<Bank>::failure("store_failed");
    }
    return Outcome<Bank>::success({type, *balance});
}

}  // namespace server
