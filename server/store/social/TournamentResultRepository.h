#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// A prize the player won, as the tournament history lists it.
struct TournamentHistoryEntry {
    int gid = 0;
    std::int64_t prize = 0;
    int place = 0;
    // When the round ended.
    std::int64_t date = 0;
};

// The tournament_results table: the places that won a prize, and their hand-over.
class TournamentResultRepository {
public:
    // Records a prize-winning place of a settled round; its id (the "rid"), or nothing when the
    // player already has a result in the round.
    static std::optional<std::int64_t> add(Transaction& transaction, std::int64_t roundId,
                                           std::int64_t playerId, int place, std::int64_t prize,
                                           std::int64_t now);
    // The player's prizes, the latest round first.
    static std::vector<TournamentHistoryEntry> history(Transaction& transaction,
                                                       std::int64_t playerId, int limit);
    // The player's oldest result that was never handed over or was first handed over at or
    // after `repeatSince` (so that a lost answer is made good by the next poll).
    static std::optional<TournamentAward> nextAward(Transaction& transaction, std::int64_t playerId,
                                                    std::int64_t repeatSince);
    static void markAnnounced(Transaction& transaction, std::int64_t resultId, std::int64_t now);
};

}  // namespace server
