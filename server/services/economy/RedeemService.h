#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"
#include "server/store/economy/RedeemCodeRepository.h"

namespace server {

struct Redemption {
    // The client's "result": "ok", "used" (by this player, or no use left), "no" (no such
    // code, or expired).
    std::string_view result;
    CoinCredit credit;
};

// Gift codes: each pays its coins once per player, for as many players as it has uses, until
// it expires. Codes are letters and digits; letter case, spaces and hyphens do not matter.
class RedeemService {
public:
    static constexpr std::size_t kShortestCode = 4;
    static constexpr std::size_t kLongestCode = 32;
    // Random codes hold 80 bits: far beyond what throw-away accounts could try.
    static constexpr std::size_t kRandomCodeLength = 16;
    static constexpr int kMostUses = 1'000'000;

    static Outcome<Redemption> redeem(Transaction& transaction, std::string_view idCode,
                                      std::string_view code, std::int64_t now);
    // Stores a new code (given or, when `code.code` is empty, random); fails when it exists
    // or its fields are out of range. The code as stored.
    static Outcome<RedeemCode> create(Transaction& transaction, RedeemCode code, std::int64_t now);

    // The stored form of a typed code, or nothing when it cannot be a code.
    static std::optional<std::string> canonicalCode(std::string_view code);
    // 16 random characters of the ID-code alphabet (80 bits).
    static std::string randomCode();
};

}  // namespace server
