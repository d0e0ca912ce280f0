#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Coin amounts are kept as whole millionths of a coin (the client's six digits after the
// point), so that balances, bets and ledger sums are exact integers.
class Coins {
public:
    static constexpr std::int64_t kMicrosPerCoin = 1'000'000;
    // Largest amount accepted from text: 12 integer digits keep every sum far from overflow.
    static constexpr std::int64_t kMaxMicros = 999'999'999'999 * kMicrosPerCoin;

    static constexpr std::int64_t fromWhole(std::int64_t coins) { return coins * kMicrosPerCoin; }
    // Parses "5000", "0.5" or "0.500000": digits, optionally a point and 1 to 6 digits.
    static std::optional<std::int64_t> parse(std::string_view text);
    // The shortest decimal text: "5000", "12.5", "0.000001".
    static std::string format(std::int64_t micros);
};

}  // namespace server
