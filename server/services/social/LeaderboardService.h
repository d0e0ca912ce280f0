#pragma once

#include <cstdint>
#include <vector>

#include "server/services/Outcome.h"
#include "server/store/Store.h"
#include "server/store/social/LeaderboardRepository.h"

namespace server {

// The four leaderboards (docs/game-rules.md "Leaderboards"). Each is computed from the players
// at most once a minute by whichever server instance is asked first, and stored, so that every
// instance shows the same board.
class LeaderboardService {
public:
    static constexpr int kBoardLength = 50;
    static constexpr std::int64_t kRefreshSeconds = 60;

    // The board of a category (0 to 3), recomputed first when it is stale.
    static Outcome<std::vector<LeaderboardEntry>> board(Store& store, int category,
                                                        std::int64_t now);

private:
    static bool isFresh(Transaction& transaction, int category, std::int64_t now);
    static bool refresh(Store& store, int category, std::int64_t now);
};

}  // namespace server
