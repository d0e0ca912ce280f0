/*
 * Pays out gift codes to players and lets new ones be stored. Typed text and given codes go
 * through the same normalisation, so a code is looked up in the form it was saved in. Redeeming
 * checks the attempt limit, then the code's existence and expiry, then its remaining uses, and
 * only then records the use and credits the coins. Expected refusals come back as successful
 * outcomes with a result word; failures are kept for an unknown player, used-up attempts and the
 * store.
 */
#include "server/services/economy/RedeemService.h"

#include "server/base/Coins.h"
#include "server/services/economy/CodeAttempts.h"
#include "server/services/session/IdCodeGenerator.h"
#include "server/store/economy/CodeAttemptRepository.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

bool isIgnored(char c) {
    return c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n';
}

bool isCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

Redemption answered(std::string_view result) {
    return {result, {}};
}

}  // namespace

// Separators are dropped wherever they stand and do not count towards the length: " ab-12 "
// becomes "AB12", which just reaches the minimum of 4. One other character rejects the whole text.
std::optional<std::string> RedeemService::canonicalCode(std::string_view code) {
    std::string canonical;
    for (char c : code) {
        if (isIgnored(c)) {
            continue;
        }
        const char letter = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (!isCodeCharacter(letter)) {
            return std::nullopt;
        }
        canonical += letter;
    }
    if (canonical.size() < kShortestCode || canonical.size() > kLongestCode) {
        return std::nullopt;
    }
    return canonical;
}

std::string RedeemService::randomCode() {
    return IdCodeGenerator::generate(kRandomCodeLength);
}

Outcome<Redemption> RedeemService::redeem(Transaction& transaction, std::string_view idCode,
                                          std::string_view code, std::int64_t now) {
    using Result = Outcome<Redemption>;
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Result::failure("unknown_player");
    }
    // Checked before the lookup, so once the limit is reached even a valid code is refused.
    if (CodeAttempts::exhausted(transaction, *playerId, CodeAttemptRepository::kRedeem, now)) {
        return Result::failure("code_attempts_exhausted");
    }
    const auto canonical = canonicalCode(code);
    const auto stored =
        canonical ? RedeemCodeRepository::find(transaction, *canonical) : std::nullopt;
    // An expiry of 0 means the code never expires; otherwise it still works in the very second of
    // expiresAt. An expired code counts as a miss, just like an unknown one.
    if (!stored || (stored->expiresAt != 0 && now > stored->expiresAt)) {
        CodeAttempts::noteMiss(transaction, *playerId, CodeAttemptRepository::kRedeem, now);
        return Result::success(answered("no"));
    }
    // A code that exists but is spent is not noted as a miss.
    if (stored->uses >= stored->maxUses ||
        RedeemCodeRepository::redeemedBy(transaction, stored->code, *playerId)) {
        return Result::success(answered("used"));
    }
    // The use is recorded before the payment, so no coins are paid for a use the store did not
    // accept.
    if (!RedeemCodeRepository::use(transaction, stored->code, *playerId, now)) {
        return Result::failure("store_failed");
    }
    const auto balance = Ledger::changeCoins(transaction, *playerId, stored->coins, "redeem",
                                             "code:" + stored->code, now);
    if (!balance) {
        return Result::failure("store_failed");
    }
    return Result::success({"ok", {stored->coins, *balance}});
}

Outcome<RedeemCode> RedeemService::create(Transaction& transaction, RedeemCode code,
                                          std::int64_t now) {
    // Only a truly empty field asks for a random code; one holding just hyphens normalises to
    // nothing and is rejected as invalid.
    const auto canonical =
        code.code.empty() ? std::optional(randomCode()) : canonicalCode(code.code);
    if (!canonical) {
        return Outcome<RedeemCode>::failure("invalid_code");
    }
    // The coins are in millionths and must be positive, and a set expiry must lie after now, so a
    // code cannot be created already expired.
    if (code.coins <= 0 || code.coins > Coins::kMaxMicros || code.maxUses < 1 ||
        code.maxUses > kMostUses || code.expiresAt < 0 ||
        (code.expiresAt != 0 && code.expiresAt <= now)) {
        return Outcome<RedeemCode>::failure("invalid_code_terms");
    }
    code.code = *canonical;
    // A count passed in by the caller is discarded, so the new code starts with all its uses.
    code.uses = 0;
    if (!RedeemCodeRepository::create(transaction, code, now)) {
        return Outcome<RedeemCode>::failure("code_exists");
    }
    return Outcome<RedeemCode>::success(std::move(code));
}

}  // namespace server
