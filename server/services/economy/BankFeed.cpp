/*
 * Runs each bet through a fixed rule table and credits the resulting shares within the caller's
 * transaction.
 */
#include "server/services/economy/BankFeed.h"

#include "server/base/Coins.h"
#include "server/store/economy/Ledger.h"

namespace server {

const std::array<BankFeed::Rule, 2>& BankFeed::rules() {
    static const std::array<Rule, 2> kRules = {{{1, Coins::fromWhole(100), 1}, {2, 0, 3}}};
    return kRules;
}

// A bet equal to the minimum counts. 100 coins give bank type 1 one coin and type 2 three; 99
// coins give type 1 nothing and type 2 2.97 coins.
std::int64_t BankFeed::shareOf(const Rule& rule, std::int64_t totalBetMicros) {
    if (totalBetMicros < rule.minimumBetMicros) {
        return 0;
    }
    return totalBetMicros * rule.percent / 100;
}

void BankFeed::deposit(Transaction& transaction, std::int64_t playerId, std::int64_t totalBetMicros,
                       std::string_view reference, std::int64_t now) {
    for (const Rule& rule : rules()) {
        const std::int64_t share = shareOf(rule, totalBetMicros);
        // Tiny bets can round down to nothing: 33 millionths at 3 % are 99 / 100 = 0.
        if (share > 0) {
            // An inactive bank has no row and takes nothing.
            Ledger::changeBank(transaction, playerId, rule.bankType, share, "spin_share", reference,
                               now);
        }
    }
}

}  // namespace server
