#pragma once

#include <cstdint>
#include <string_view>

#include "server/math/ThemeCatalog.h"
#include "server/services/Outcome.h"
#include "server/store/Transaction.h"

namespace server {

// The development switch's queue: the symbols of a player's next spins in a theme, so that big
// wins, free spins and bonus games can be shown on demand. Only a server started with forced
// spins allowed plays them (GameServerSettings::forcedSpins).
class ForcedSpinService {
public:
    static constexpr int kMostTimes = 1000;

    ForcedSpinService() = delete;

    // Queues `times` spins of `symbols` (15 comma-separated symbols of the theme); the count
    // queued, or why not: "unknown_theme", "invalid_symbols", "invalid_times".
    static Outcome<int> queue(Transaction& transaction, const ThemeCatalog& catalog,
                              std::int64_t playerId, int gid, std::string_view symbols, int times,
                              std::int64_t now);
};

}  // namespace server
