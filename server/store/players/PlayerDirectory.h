#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// What an operator sees of a player in a list.
struct PlayerSummary {
    std::int64_t id = 0;
    std::string idCode;
    int passportType = 0;
    std::string nickname;
    int level = 1;
    // Millionths of a coin.
    std::int64_t coins = 0;
    std::int64_t joinTime = 0;
    std::int64_t lastLoginTime = 0;
};

// One ledger row as an operator reads it.
struct LedgerEntry {
    std::int64_t id = 0;
    std::string account;
    std::int64_t delta = 0;
    std::int64_t balanceAfter = 0;
    std::string reason;
    std::string reference;
    std::int64_t createdAt = 0;
};

// Read-only views of players for operators and for naming a player to others.
class PlayerDirectory {
public:
    static std::optional<PlayerSummary> find(Transaction& transaction, std::int64_t playerId);
    // Players by public number, from `afterId` on (exclusive).
    static std::vector<PlayerSummary> list(Transaction& transaction, std::int64_t afterId,
                                           std::int64_t limit);
    static std::string nickname(Transaction& transaction, std::int64_t playerId);
    // The player's newest ledger rows, newest first.
    static std::vector<LedgerEntry> recentLedger(Transaction& transaction, std::int64_t playerId,
                                                 std::int64_t limit);
};

}  // namespace server
