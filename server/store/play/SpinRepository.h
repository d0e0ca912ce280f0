#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/Transaction.h"

namespace server {

// One accepted spin as stored: the record its ledger rows refer to.
struct SpinRecord {
    std::int64_t playerId = 0;
    int gid = 0;
    int lineCount = 0;
    // Millionths of a coin, like every amount below.
    std::int64_t betPerLine = 0;
    bool freeSpin = false;
    std::int64_t totalBet = 0;
    std::int64_t prize = 0;
    // The 15 symbols of the answer's "result", comma-separated.
    std::string symbols;
    bool bigWin = false;
    int freeSpinsWon = 0;
    int bonusChipsWon = 0;
    std::int64_t experience = 0;
    std::int64_t createdAt = 0;
    // Played from the forced spins of the development switch, not drawn.
    bool forced = false;
};

// The SQL of the spins table.
class SpinRepository {
public:
    // Stores the spin; its id.
    static std::optional<std::int64_t> record(Transaction& transaction, const SpinRecord& spin);
};

}  // namespace server
