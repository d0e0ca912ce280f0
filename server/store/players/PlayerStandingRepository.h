#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The members of a player that play reads and moves: coins (changed through the Ledger only),
// level and experience, status, and the largest single win.
struct PlayerStanding {
    std::int64_t id = 0;
    // Millionths of a coin, as read at the start of the transaction.
    std::int64_t coins = 0;
    int level = 1;
    std::int64_t exp = 0;
    int statusLevel = 1;
    std::int64_t statusPoints = 0;
    std::int64_t topWin = 0;
    // Banks the player has activated; a bet feeds only those.
    int activeBanks = 0;
};

// The play side of the players table.
class PlayerStandingRepository {
public:
    static std::optional<PlayerStanding> find(Transaction& transaction, std::string_view idCode);
    // Writes level, experience, status and top win (never coins).
    static void saveProgress(Transaction& transaction, const PlayerStanding& standing);
    // Level and the experience into it.
    static void setLevel(Transaction& transaction, std::int64_t playerId, int level,
                         std::int64_t exp);
};

}  // namespace server
