/*
 * Stores the pending free spins as at most one row per player and theme. The save method inserts,
 * overwrites or deletes that row, so find returns nothing both before the first win and after the
 * last spin is used up.
 */
#include "server/store/play/FreeSpinRepository.h"

namespace server {

std::optional<FreeSpins> FreeSpinRepository::find(Transaction& transaction, std::int64_t playerId,
                                                  int gid) {
    auto row = transaction.queryOne(
        "SELECT remaining, line_count, bet_per_line FROM free_spins WHERE player_id = ? AND "
        "gid = ?",
        {playerId, gid});
    if (!row) {
        return std::nullopt;
    }
    return FreeSpins{static_cast<int>(row->integer(0)), static_cast<int>(row->integer(1)),
                     row->integer(2)};
}

void FreeSpinRepository::save(Transaction& transaction, std::int64_t playerId, int gid,
                              const FreeSpins& freeSpins) {
    // A count of zero or below is not stored; the row goes instead, and deleting an absent row
    // does no harm.
    if (freeSpins.remaining <= 0) {
        transaction.execute("DELETE FROM free_spins WHERE player_id = ? AND gid = ?",
                            {playerId, gid});
        return;
    }
    // A conflict replaces all three values with the new ones. Nothing is added up here, so the
    // caller passes the full remaining count.
    transaction.execute(
        "INSERT INTO free_spins (player_id, gid, remaining, line_count, bet_per_line) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id, gid) DO UPDATE SET "
        "remaining = excluded.remaining, line_count = excluded.line_count, "
        "bet_per_line = excluded.bet_per_line",
        {playerId, gid, freeSpins.remaining, freeSpins.lineCount, freeSpins.betPerLine});
}

}  // namespace server
