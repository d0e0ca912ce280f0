#pragma once

#include <cstdint>

namespace server {

// Coins a reward paid, with the balance it left; both in millionths of a coin.
struct CoinCredit {
    std::int64_t amount = 0;
    std::int64_t balance = 0;
};

}  // namespace server
