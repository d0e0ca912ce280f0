#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"
#include "server/store/economy/BankRepository.h"

namespace server {

// The two bank types: an operator activates a bank, which starts with its default balance;
// paid spins feed it (`BankFeed`); the player withdraws the whole balance at any time and the
// bank stays active.
class BankService {
public:
    static bool isType(std::int64_t type) { return type == 1 || type == 2; }
    // Millionths of a coin a new bank starts with: 5,000 coins (type 1), 15,000 (type 2).
    static std::int64_t defaultBalance(int type);

    static Outcome<std::vector<Bank>> load(Transaction& transaction, std::string_view idCode);
    // Moves the whole balance of the bank to the player's coins.
    static Outcome<CoinCredit> cash(Transaction& transaction, std::string_view idCode, int type,
                                    std::int64_t now);
    // Activates the bank with its default balance; fails when it is active already.
    static Outcome<Bank> activate(Transaction& transaction, std::int64_t playerId, int type,
                                  std::int64_t now);
};

}  // namespace server
