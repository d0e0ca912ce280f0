/*
 * Looks invitation codes up in both directions, player to code and code to player, and adds new
 * pairs without failing on a clash.
 */
#include "server/store/economy/InvitationCodeRepository.h"

namespace server {

std::optional<std::string> InvitationCodeRepository::codeOf(Transaction& transaction,
                                                            std::int64_t playerId) {
    auto row =
        transaction.queryOne("SELECT code FROM invitation_codes WHERE player_id = ?", {playerId});
    if (!row) {
        return std::nullopt;
    }
    return row->text(0);
}

std::optional<std::int64_t> InvitationCodeRepository::playerOf(Transaction& transaction,
                                                               std::string_view code) {
    auto row =
        transaction.queryOne("SELECT player_id FROM invitation_codes WHERE code = ?", {code});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

bool InvitationCodeRepository::insert(Transaction& transaction, std::int64_t playerId,
                                      std::string_view code) {
    // No conflict target is named, so a clash on either the player or the code changes 0 rows and
    // leaves the transaction usable; a caller can try another code in it.
    return transaction.execute(
               "INSERT INTO invitation_codes (player_id, code) VALUES (?, ?) ON CONFLICT DO "
               "NOTHING",
               {playerId, code}) == 1;
}

}  // namespace server
