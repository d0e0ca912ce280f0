#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// A player's place and score in a round, with what the rank lists show of them.
struct TournamentStanding {
    std::int64_t playerId = 0;
    std::string nickname;
    std::string pictureUrl;
    std::int64_t score = 0;
    int place = 0;
};

// How many players a round has and what they bet in it.
struct TournamentTotals {
    std::int64_t players = 0;
    std::int64_t bets = 0;
};

// The SQL of the tournament_entries table. Places go by score, then by who reached the score
// first, then by the older account.
class TournamentEntryRepository {
public:
    // Enters the player into the round (once) and adds to their score and bets.
    static void addPlay(Transaction& transaction, std::int64_t roundId, std::int64_t playerId,
                        std::int64_t scoreMicros, std::int64_t betMicros, std::int64_t now);
    static TournamentTotals totals(Transaction& transaction, std::int64_t roundId);
    // The first `count` places.
    static std::vector<TournamentStanding> leaders(Transaction& transaction, std::int64_t roundId,
                                                   int count);
    // The player's standing, or nothing when they have not entered the round.
    static std::optional<TournamentStanding> standingOf(Transaction& transaction,
                                                        std::int64_t roundId,
                                                        std::int64_t playerId);
};

}  // namespace server
