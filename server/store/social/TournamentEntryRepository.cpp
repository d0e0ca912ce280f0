/*
 * Keeps one row per player and round, adds each play to it and derives the places from it when
 * asked. No place is stored: leaders() numbers the sorted rows, while standingOf() counts the rows
 * ahead of one player, so both must apply the same order.
 */
#include "server/store/social/TournamentEntryRepository.h"

namespace server {

// In the update, `excluded` holds the values of this play and `tournament_entries` the stored row.
// An entry with score 500 and time 10 keeps both after a play with score 0 at time 20, only its
// bets grow; a play with score 50 at time 30 makes it score 550 and time 30.
void TournamentEntryRepository::addPlay(Transaction& transaction, std::int64_t roundId,
                                        std::int64_t playerId, std::int64_t scoreMicros,
                                        std::int64_t betMicros, std::int64_t now) {
    // The time only moves with the score, so that it tells who reached a score first.
    transaction.execute(
        "INSERT INTO tournament_entries (round_id, player_id, score, bets, updated_at) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (round_id, player_id) DO UPDATE SET "
        "score = tournament_entries.score + excluded.score, "
        "bets = tournament_entries.bets + excluded.bets, "
        "updated_at = CASE WHEN excluded.score > 0 THEN excluded.updated_at "
        "ELSE tournament_entries.updated_at END",
        {roundId, playerId, scoreMicros, betMicros, now});
}

TournamentTotals TournamentEntryRepository::totals(Transaction& transaction, std::int64_t roundId) {
    // SUM over no rows is NULL, so COALESCE turns a round nobody entered into 0 players and 0
    // bets. The cast fixes the sum as a 64-bit integer for integer(1).
    auto row = transaction.queryOne(
        "SELECT COUNT(*), CAST(COALESCE(SUM(bets), 0) AS BIGINT) FROM tournament_entries "
        "WHERE round_id = ?",
        {roundId});
    if (!row) {
        return {};
    }
    return {row->integer(0), row->integer(1)};
}

std::vector<TournamentStanding> TournamentEntryRepository::leaders(Transaction& transaction,
                                                                   std::int64_t roundId,
                                                                   int count) {
    const auto rows = transaction.query(
        "SELECT e.player_id, p.nickname, p.picture_url, e.score FROM tournament_entries e "
        "JOIN players p ON p.id = e.player_id WHERE e.round_id = ? "
        "ORDER BY e.score DESC, e.updated_at, e.player_id LIMIT ?",
        {roundId, count});
    std::vector<TournamentStanding> standings;
    standings.reserve(rows.size());
    for (const SqlRow& row : rows) {
        // The size before the push is the number of places already given, so the first row gets 0
        // + 1 = 1. Equal scores still get different places.
        standings.push_back({row.integer(0), row.text(1), row.text(2), row.integer(3),
                             static_cast<int>(standings.size()) + 1});
    }
    return standings;
}

std::optional<TournamentStanding> TournamentEntryRepository::standingOf(Transaction& transaction,
                                                                        std::int64_t roundId,
                                                                        std::int64_t playerId) {
    auto own = transaction.queryOne(
        "SELECT e.score, e.updated_at, p.nickname, p.picture_url FROM tournament_entries e "
        "JOIN players p ON p.id = e.player_id WHERE e.round_id = ? AND e.player_id = ?",
        {roundId, playerId});
    if (!own) {
        return std::nullopt;
    }
    const std::int64_t score = own->integer(0);
    const std::int64_t updatedAt = own->integer(1);
    // Spells out the ORDER BY of leaders() as a condition; change both together. With A at 900
    // since time 5, B at 900 since time 7 and C at 400, one row is ahead of B, so B has place 2.
    auto ahead = transaction.queryOne(
        "SELECT COUNT(*) FROM tournament_entries WHERE round_id = ? AND (score > ? OR "
        "(score = ? AND (updated_at < ? OR (updated_at = ? AND player_id < ?))))",
        {roundId, score, score, updatedAt, updatedAt, playerId});
    const int place = static_cast<int>(ahead ? ahead->integer(0) : 0) + 1;
    return TournamentStanding{playerId, own->text(2), own->text(3), score, place};
}

}  // namespace server
