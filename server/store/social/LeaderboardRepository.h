#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// One place of a leaderboard with what the board shows of the player.
struct LeaderboardEntry {
    int place = 0;
    std::int64_t playerId = 0;
    std::string nickname;
    std::string pictureUrl;
    // The level, coins (millionths), status points or top win (millionths).
    std::int64_t value = 0;
};

// The SQL of the leaderboards: the players' ranking by category, the stored boards
// (leaderboard_entries) and when each was computed (leaderboard_refreshes). Categories are
// 0 level, 1 riches, 2 points, 3 top win.
class LeaderboardRepository {
public:
    static constexpr int kCategories = 4;

    // The best `count` players of the category, from the players table; only positive values
    // place.
    static std::vector<LeaderboardEntry> rank(Transaction& transaction, int category, int count);
    // When the stored board of the category was computed, or nothing when it never was.
    static std::optional<std::int64_t> refreshedAt(Transaction& transaction, int category);
    // Replaces the stored board of the category.
    static void store(Transaction& transaction, int category,
                      const std::vector<LeaderboardEntry>& entries, std::int64_t now);
    // The stored board, first place first, with the players' current names and pictures.
    static std::vector<LeaderboardEntry> stored(Transaction& transaction, int category);
};

}  // namespace server
