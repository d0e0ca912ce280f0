/*
 * Records the prizes of settled rounds and hands each over to its player. add() creates the
 * result, nextAward() picks the one to tell the player about, and markAnnounced() notes when that
 * first happened; the noted time then decides how long nextAward() goes on repeating it.
 */
#include "server/store/social/TournamentResultRepository.h"

namespace server {

std::optional<std::int64_t> TournamentResultRepository::add(Transaction& transaction,
                                                            std::int64_t roundId,
                                                            std::int64_t playerId, int place,
                                                            std::int64_t prize, std::int64_t now) {
    // On a conflict DO NOTHING inserts no row, so RETURNING yields none and the caller gets
    // nothing. The place and prize recorded first stay as they are.
    auto row = transaction.queryOne(
        "INSERT INTO tournament_results (round_id, player_id, place, prize, settled_at) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (round_id, player_id) DO NOTHING RETURNING id",
        {roundId, playerId, place, prize, now});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

std::vector<TournamentHistoryEntry> TournamentResultRepository::history(Transaction& transaction,
                                                                        std::int64_t playerId,
                                                                        int limit) {
    const auto rows = transaction.query(
        "SELECT r.gid, t.prize, t.place, r.ends_at FROM tournament_results t "
        "JOIN tournament_rounds r ON r.id = t.round_id WHERE t.player_id = ? "
        "ORDER BY r.ends_at DESC, t.id DESC LIMIT ?",
        {playerId, limit});
    std::vector<TournamentHistoryEntry> entries;
    entries.reserve(rows.size());
    for (const SqlRow& row : rows) {
        entries.push_back({static_cast<int>(row.integer(0)), row.integer(1),
                           static_cast<int>(row.integer(2)), row.integer(3)});
    }
    return entries;
}

std::optional<TournamentAward> TournamentResultRepository::nextAward(Transaction& transaction,
                                                                     std::int64_t playerId,
                                                                     std::int64_t repeatSince) {
    // With `repeatSince` 1000, a result announced at 1200 is returned again and one announced at
    // 900 no longer is. The oldest settled result goes first, so one still being repeated comes
    // before a newer one not yet announced.
    auto row = transaction.queryOne(
        "SELECT id, prize, place, announced_at FROM tournament_results "
        "WHERE player_id = ? AND (announced_at = 0 OR announced_at >= ?) "
        "ORDER BY settled_at, id LIMIT 1",
        {playerId, repeatSince});
    if (!row) {
        return std::nullopt;
    }
    return TournamentAward{row->integer(0), row->integer(1), static_cast<int>(row->integer(2)),
                           row->integer(3)};
}

void TournamentResultRepository::markAnnounced(Transaction& transaction, std::int64_t resultId,
                                               std::int64_t now) {
    // Only the first call for a result changes it. If a repeat moved the time forward, a player
    // who keeps polling would get the same award without end.
    transaction.execute(
        "UPDATE tournament_results SET announced_at = ? WHERE id = ? AND announced_at = 0",
        {now, resultId});
}

}  // namespace server
