#pragma once

#include <cstdint>
#include <optional>

#include "server/store/Transaction.h"

namespace server {

// A settled tournament place of one player, as handed over to that player.
struct TournamentAward {
    std::int64_t resultId = 0;
    std::int64_t prize = 0;
    int place = 0;
    // 0 until the first hand-over.
    std::int64_t announcedAt = 0;
};

// The hand-over side of the tournament_results table.
class TournamentResultRepository {
public:
    // The player's oldest result that was never handed over or was first handed over at or
    // after `repeatSince` (so that a lost answer is made good by the next poll).
    static std::optional<TournamentAward> nextAward(Transaction& transaction, std::int64_t playerId,
                                                    std::int64_t repeatSince);
    static void markAnnounced(Transaction& transaction, std::int64_t resultId, std::int64_t now);
};

}  // namespace server
