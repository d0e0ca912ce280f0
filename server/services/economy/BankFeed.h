#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// Puts a share of every paid spin's total bet into the player's active banks, by the rules the
// bank popup prints: type 1 keeps 1 % of bets of at least 100 coins, type 2 keeps 3 % of every
// bet. The coins are not taken from the bet's player a second time: the share is the bank's
// saving on top of the play, paid out when the player cashes the bank.
class BankFeed {
public:
    struct Rule {
        int bankType = 0;
        // Smallest total bet that feeds the bank, in millionths of a coin.
        std::int64_t minimumBetMicros = 0;
        int percent = 0;
    };
    static const std::array<Rule, 2>& rules();

    // The share of `totalBetMicros` that a bank of the rule keeps, rounded down; 0 below the
    // rule's minimum bet.
    static std::int64_t shareOf(const Rule& rule, std::int64_t totalBetMicros);
    // Credits each active bank of the player its share, with one ledger row per bank.
    static void deposit(Transaction& transaction, std::int64_t playerId,
                        std::int64_t totalBetMicros, std::string_view reference, std::int64_t now);
};

}  // namespace server
