/*
 * Loads one player's standing by id_code and writes parts of it back by numeric id. Both
 * directions run on the transaction the caller passes in and nothing is kept between calls, so a
 * change lasts only if that transaction commits.
 */
#include "server/store/players/PlayerStandingRepository.h"

namespace server {

std::optional<PlayerStanding> PlayerStandingRepository::find(Transaction& transaction,
                                                             std::string_view idCode) {
    // The banks are counted in a subquery, so a player without any still yields a row, with a
    // count of 0.
    auto row = transaction.queryOne(
        "SELECT p.id, p.coins, p.level, p.exp, p.status_level, p.status_points, p.top_win, "
        "(SELECT COUNT(*) FROM banks b WHERE b.player_id = p.id) FROM players p "
        "WHERE p.id_code = ?",
        {idCode});
    if (!row) {
        return std::nullopt;
    }
    // Columns are read by position: the SELECT list and the member order of PlayerStanding must
    // change together.
    return PlayerStanding{row->integer(0),
                          row->integer(1),
                          static_cast<int>(row->integer(2)),
                          row->integer(3),
                          static_cast<int>(row->integer(4)),
                          row->integer(5),
                          row->integer(6),
                          static_cast<int>(row->integer(7))};
}

void PlayerStandingRepository::saveProgress(Transaction& transaction,
                                            const PlayerStanding& standing) {
    // Coins stay out of the update, so the balance read earlier into the standing can't overwrite
    // a newer one.
    transaction.execute(
        "UPDATE players SET level = ?, exp = ?, status_level = ?, status_points = ?, "
        "top_win = ? WHERE id = ?",
        {standing.level, standing.exp, standing.statusLevel, standing.statusPoints, standing.topWin,
         standing.id});
}

void PlayerStandingRepository::setLevel(Transaction& transaction, std::int64_t playerId, int level,
                                        std::int64_t exp) {
    transaction.execute("UPDATE players SET level = ?, exp = ? WHERE id = ?",
                        {level, exp, playerId});
}

}  // namespace server
