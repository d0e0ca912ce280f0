/*
 * Reads players and their ledger for display and changes nothing. The lookups by id and by page
 * share one column list and one row converter, so both fill a summary the same way; nickname and
 * recentLedger run their own narrower queries.
 */
#include "server/store/players/PlayerDirectory.h"

namespace server {
namespace {

// The order of these columns must match the indexes in summaryOf. The trailing space lets callers
// append their WHERE clause directly.
constexpr const char* kSummaryColumns =
    "SELECT id, id_code, passport_type, nickname, level, coins, join_time, last_login_time "
    "FROM players ";

PlayerSummary summaryOf(const SqlRow& row) {
    return {row.integer(0),
            row.text(1),
            static_cast<int>(row.integer(2)),
            row.text(3),
            static_cast<int>(row.integer(4)),
            row.integer(5),
            row.integer(6),
            row.integer(7)};
}

}  // namespace

std::optional<PlayerSummary> PlayerDirectory::find(Transaction& transaction,
                                                   std::int64_t playerId) {
    auto row = transaction.queryOne(std::string(kSummaryColumns) + "WHERE id = ?", {playerId});
    if (!row) {
        return std::nullopt;
    }
    return summaryOf(*row);
}

std::vector<PlayerSummary> PlayerDirectory::list(Transaction& transaction, std::int64_t afterId,
                                                 std::int64_t limit) {
    // Pages by id rather than by offset: after a page ending at id 40, passing 40 as afterId
    // continues with the next higher id, even if ids have gaps. An empty result means the end was
    // reached.
    std::vector<PlayerSummary> players;
    for (const SqlRow& row : transaction.query(
             std::string(kSummaryColumns) + "WHERE id > ? ORDER BY id LIMIT ?", {afterId, limit})) {
        players.push_back(summaryOf(row));
    }
    return players;
}

std::string PlayerDirectory::nickname(Transaction& transaction, std::int64_t playerId) {
    auto row = transaction.queryOne("SELECT nickname FROM players WHERE id = ?", {playerId});
    // An unknown player gives an empty string, which looks the same as a stored empty nickname.
    return row ? row->text(0) : std::string();
}

std::vector<LedgerEntry> PlayerDirectory::recentLedger(Transaction& transaction,
                                                       std::int64_t playerId, std::int64_t limit) {
    std::vector<LedgerEntry> entries;
    // Newest is decided by the highest ledger id, not by created_at, so rows written in the same
    // second still have a definite order.
    for (const SqlRow& row : transaction.query(
             "SELECT id, account, delta, balance_after, reason, reference, created_at FROM ledger "
             "WHERE player_id = ? ORDER BY id DESC LIMIT ?",
             {playerId, limit})) {
        entries.push_back({row.integer(0), row.text(1), row.integer(2), row.integer(3), row.text(4),
                           row.text(5), row.integer(6)});
    }
    return entries;
}

}  // namespace server
