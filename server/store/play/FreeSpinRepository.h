#pragma once

#include <cstdint>
#include <optional>

#include "server/store/Transaction.h"

namespace server {

// Free spins won in a theme and not yet played, with what they are played at.
struct FreeSpins {
    int remaining = 0;
    int lineCount = 0;
    // Millionths of a coin.
    std::int64_t betPerLine = 0;

    bool operator==(const FreeSpins&) const = default;
};

// The SQL of the free_spins table.
class FreeSpinRepository {
public:
    static std::optional<FreeSpins> find(Transaction& transaction, std::int64_t playerId, int gid);
    // Stores the pending free spins, or removes the row when none remain.
    static void save(Transaction& transaction, std::int64_t playerId, int gid,
                     const FreeSpins& freeSpins);
};

}  // namespace server
