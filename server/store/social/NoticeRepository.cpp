/*
 * Stores short notices about players and finds the newest one to show to somebody else. All the
 * SQL runs in the caller's transaction, so a notice lasts only if that transaction commits.
 */
#include "server/store/social/NoticeRepository.h"

namespace server {

std::optional<std::int64_t> NoticeRepository::add(Transaction& transaction, std::int64_t playerId,
                                                  int kind, std::int64_t prize, std::int64_t now) {
    auto row = transaction.queryOne(
        "INSERT INTO notices (player_id, kind, prize, created_at) VALUES (?, ?, ?, ?) RETURNING id",
        {playerId, kind, prize, now});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

// The inner join takes the nickname from the players table at reading time and skips a notice
// whose player has no row there. The bounds fit those of purge(): a notice created at 1000 is
// found with `since` 1000 and kept by purge(1000).
std::optional<PlayerNotice> NoticeRepository::newest(Transaction& transaction, std::int64_t since,
                                                     std::int64_t excludedPlayerId) {
    auto row = transaction.queryOne(
        "SELECT n.id, n.player_id, p.nickname, n.kind, n.prize FROM notices n "
        "JOIN players p ON p.id = n.player_id "
        "WHERE n.created_at >= ? AND n.player_id <> ? ORDER BY n.id DESC LIMIT 1",
        {since, excludedPlayerId});
    if (!row) {
        return std::nullopt;
    }
    return PlayerNotice{row->integer(0), row->integer(1), row->text(2),
                        static_cast<int>(row->integer(3)), row->integer(4)};
}

std::int64_t NoticeRepository::purge(Transaction& transaction, std::int64_t before) {
    return transaction.execute("DELETE FROM notices WHERE created_at < ?", {before});
}

}  // namespace server
