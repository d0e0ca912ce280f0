#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the forced spins queued for a player's next spins in a theme.
class ForcedSpinRepository {
public:
    static void add(Transaction& transaction, std::int64_t playerId, int gid,
                    std::string_view symbols, std::int64_t now);
    // The symbols of the oldest queued spin, removed from the queue; nothing when none is.
    static std::optional<std::string> takeNext(Transaction& transaction, std::int64_t playerId,
                                               int gid);
};

}  // namespace server
