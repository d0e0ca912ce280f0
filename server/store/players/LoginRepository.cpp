/*
 * Appends one row to the logins table per call, so repeated logins of a player pile up as history
 * instead of replacing one another.
 */
#include "server/store/players/LoginRepository.h"

namespace server {

void LoginRepository::record(Transaction& transaction, std::int64_t playerId, int passportType,
                             int platform, bool newPlayer, std::int64_t now) {
    transaction.execute(
        "INSERT INTO logins (player_id, created_at, passport_type, platform, new_player) "
        "VALUES (?, ?, ?, ?, ?)",
        {playerId, now, passportType, platform, newPlayer ? 1 : 0});
}

}  // namespace server
