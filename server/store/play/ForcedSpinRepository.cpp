/*
 * Holds a first-in, first-out queue of symbol strings for each player and theme. Rows from add are
 * taken in id order by takeNext, which deletes the row it returns.
 */
#include "server/store/play/ForcedSpinRepository.h"

namespace server {

void ForcedSpinRepository::add(Transaction& transaction, std::int64_t playerId, int gid,
                               std::string_view symbols, std::int64_t now) {
    transaction.execute(
        "INSERT INTO forced_spins (player_id, gid, symbols, created_at) VALUES (?, ?, ?, ?)",
        {playerId, gid, std::string(symbols), now});
}

std::optional<std::string> ForcedSpinRepository::takeNext(Transaction& transaction,
                                                          std::int64_t playerId, int gid) {
    auto row = transaction.queryOne(
        "SELECT id, symbols FROM forced_spins WHERE player_id = ? AND gid = ? ORDER BY id LIMIT 1",
        {playerId, gid});
    if (!row) {
        return std::nullopt;
    }
    // Deleting by id leaves the rest of the queue: with rows 4 and 7 waiting, this call returns
    // row 4's symbols and the next returns row 7's.
    transaction.execute("DELETE FROM forced_spins WHERE id = ?", {row->integer(0)});
    return row->text(1);
}

}  // namespace server
