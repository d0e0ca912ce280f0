#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// A gift code as stored.
struct RedeemCode {
    std::string code;
    // Millionths of a coin paid per use.
    std::int64_t coins = 0;
    int maxUses = 1;
    int uses = 0;
    // 0: never expires.
    std::int64_t expiresAt = 0;
};

// The SQL of the redeem_codes and redemptions tables.
class RedeemCodeRepository {
public:
    static std::optional<RedeemCode> find(Transaction& transaction, std::string_view code);
    // False when the code exists already.
    static bool create(Transaction& transaction, const RedeemCode& code, std::int64_t now);
    static bool redeemedBy(Transaction& transaction, std::string_view code, std::int64_t playerId);
    // Takes one use of the code for the player; false when none is left or the player had
    // redeemed it already.
    static bool use(Transaction& transaction, std::string_view code, std::int64_t playerId,
                    std::int64_t now);
};

}  // namespace server
