/*
 * Stores gift codes and who redeemed them. A redemption touches two tables: the code's use count
 * goes up only while it is below its limit, and a row per code and player records who took it. The
 * expiry time is only stored and returned here; no statement compares it with the clock.
 */
#include "server/store/economy/RedeemCodeRepository.h"

namespace server {

std::optional<RedeemCode> RedeemCodeRepository::find(Transaction& transaction,
                                                     std::string_view code) {
    auto row = transaction.queryOne(
        "SELECT code, coins, max_uses, uses, expires_at FROM redeem_codes WHERE code = ?", {code});
    if (!row) {
        return std::nullopt;
    }
    return RedeemCode{row->text(0), row->integer(1), static_cast<int>(row->integer(2)),
                      static_cast<int>(row->integer(3)), row->integer(4)};
}

bool RedeemCodeRepository::create(Transaction& transaction, const RedeemCode& code,
                                  std::int64_t now) {
    // code.uses is not written, so the column's own default applies.
    return transaction.execute(
               "INSERT INTO redeem_codes (code, coins, max_uses, expires_at, created_at) VALUES "
               "(?, ?, ?, ?, ?) ON CONFLICT (code) DO NOTHING",
               {code.code, code.coins, code.maxUses, code.expiresAt, now}) == 1;
}

bool RedeemCodeRepository::redeemedBy(Transaction& transaction, std::string_view code,
                                      std::int64_t playerId) {
    return transaction
        .queryOne("SELECT 1 FROM redemptions WHERE code = ? AND player_id = ?", {code, playerId})
        .has_value();
}

bool RedeemCodeRepository::use(Transaction& transaction, std::string_view code,
                               std::int64_t playerId, std::int64_t now) {
    // The conditional update keeps the count within max_uses on any backend, also when two
    // transactions race for the last use.
    if (transaction.execute(
            "UPDATE redeem_codes SET uses = uses + 1 WHERE code = ? AND uses < max_uses", {code}) !=
        1) {
        // With max_uses 3, the update raises uses from 2 to 3 and then matches no row; an unknown
        // code ends here as well.
        return false;
    }
    // The count is already raised at this point, so after a false for a repeated redemption it
    // stays raised unless the caller rolls back.
    return transaction.execute(
               "INSERT INTO redemptions (code, player_id, created_at) VALUES (?, ?, ?) "
               "ON CONFLICT (code, player_id) DO NOTHING",
               {code, playerId, now}) == 1;
}

}  // namespace server
