/*
 * Computes rankings from the players table and keeps a stored copy of them by category. A refresh
 * ranks the players live and stores the entries with their time; later reads take the stored list
 * and can check its age through the refresh time. All steps run on the caller's transaction, so
 * ranking and storing can be made one unit.
 */
#include "server/store/social/LeaderboardRepository.h"

#include <array>
#include <string_view>

namespace server {
namespace {

// The ranking of each category: the value column and the order, ties going to the older
// account. Fixed texts, chosen by a checked index, never taken from a request.
struct Ranking {
    std::string_view value;
    std::string_view order;
};
// A category is the index into this array, so reordering the rows would change what stored
// categories mean. The id at the end of each order settles all remaining ties, which keeps
// repeated rankings of the same data identical.
constexpr std::array<Ranking, LeaderboardRepository::kCategories> kRankings{{
    {"level", "level DESC, exp DESC, id"},
    {"coins", "coins DESC, id"},
    {"status_points", "status_points DESC, id"},
    {"top_win", "top_win DESC, id"},
}};

}  // namespace

std::vector<LeaderboardEntry> LeaderboardRepository::rank(Transaction& transaction, int category,
                                                          int count) {
    // at() throws for an index out of range, and a negative category turns into a huge one, so
    // neither gets as far as the SQL.
    const Ranking& ranking = kRankings.at(static_cast<std::size_t>(category));
    // Category 1 gives "SELECT id, coins FROM players WHERE coins > 0 ORDER BY coins DESC, id
    // LIMIT ?". Players at zero are left out, so the list may be shorter than the count asked for.
    const std::string sql = "SELECT id, " + std::string(ranking.value) + " FROM players WHERE " +
                            std::string(ranking.value) + " > 0 ORDER BY " +
                            std::string(ranking.order) + " LIMIT ?";
    const auto rows = transaction.query(sql, {count});
    std::vector<LeaderboardEntry> entries;
    entries.reserve(rows.size());
    for (const SqlRow& row : rows) {
        LeaderboardEntry entry;
        // Places run 1, 2, 3 in row order, so players with equal values still get different
        // places. Nickname and picture are not filled in here; stored() joins them in.
        entry.place = static_cast<int>(entries.size()) + 1;
        entry.playerId = row.integer(0);
        entry.value = row.integer(1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::int64_t> LeaderboardRepository::refreshedAt(Transaction& transaction,
                                                               int category) {
    auto row = transaction.queryOne(
        "SELECT refreshed_at FROM leaderboard_refreshes WHERE category = ?", {category});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

void LeaderboardRepository::store(Transaction& transaction, int category,
                                  const std::vector<LeaderboardEntry>& entries, std::int64_t now) {
    // Clearing the category first makes room for the new places and leaves no old tail when the
    // new list is shorter.
    transaction.execute("DELETE FROM leaderboard_entries WHERE category = ?", {category});
    for (const LeaderboardEntry& entry : entries) {
        transaction.execute(
            "INSERT INTO leaderboard_entries (category, place, player_id, value, refreshed_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {category, entry.place, entry.playerId, entry.value, now});
    }
    // Written even when there are no entries, so an empty ranking still counts as refreshed.
    transaction.execute(
        "INSERT INTO leaderboard_refreshes (category, refreshed_at) VALUES (?, ?) "
        "ON CONFLICT (category) DO UPDATE SET refreshed_at = excluded.refreshed_at",
        {category, now});
}

std::vector<LeaderboardEntry> LeaderboardRepository::stored(Transaction& transaction,
                                                            int category) {
    // Place and value date from the last refresh, but nickname and picture come from the player's
    // present row. An entry without a matching player is dropped by the join, and the others keep
    // their places.
    const auto rows = transaction.query(
        "SELECT l.place, l.player_id, p.nickname, p.picture_url, l.value "
        "FROM leaderboard_entries l JOIN players p ON p.id = l.player_id "
        "WHERE l.category = ? ORDER BY l.place",
        {category});
    std::vector<LeaderboardEntry> entries;
    entries.reserve(rows.size());
    for (const SqlRow& row : rows) {
        entries.push_back({static_cast<int>(row.integer(0)), row.integer(1), row.text(2),
                           row.text(3), row.integer(4)});
    }
    return entries;
}

}  // namespace server
