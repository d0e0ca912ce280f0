#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// A player's active bank of one type.
struct Bank {
    int type = 0;
    // Millionths of a coin.
    std::int64_t balance = 0;
};

// The SQL of the banks table. Balances change only through `Ledger::changeBank`.
class BankRepository {
public:
    // The player's active banks by type.
    static std::vector<Bank> list(Transaction& transaction, std::int64_t playerId);
    static std::optional<Bank> find(Transaction& transaction, std::int64_t playerId, int type);
    // Activates the bank with an empty balance; false when it was already active.
    static bool open(Transaction& transaction, std::int64_t playerId, int type, std::int64_t now);
};

}  // namespace server
