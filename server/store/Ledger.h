#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// A player whose coin balance disagrees with its ledger.
struct LedgerMismatch {
    std::int64_t playerId = 0;
    std::int64_t balance = 0;
    std::int64_t ledgerSum = 0;
    std::int64_t lastBalanceAfter = 0;
};

// Every change of a coin balance goes through here, inside the transaction of the record that
// causes it, and leaves one ledger row with the balance it produced.
class Ledger {
public:
    static constexpr std::string_view kCoins = "coins";

    // Adds delta (millionths of a coin, negative to take) to the player's coins and writes the
    // ledger row. Nothing changes, and nothing is returned, when the balance would fall below
    // zero or the player does not exist; otherwise the new balance.
    static std::optional<std::int64_t> changeCoins(Transaction& transaction, std::int64_t playerId,
                                                   std::int64_t delta, std::string_view reason,
                                                   std::string_view reference, std::int64_t now);

    // Every player whose coins differ from the sum of their ledger deltas or from the balance
    // of their newest ledger row.
    static std::vector<LedgerMismatch> audit(Transaction& transaction);
};

}  // namespace server
