#pragma once

#include <cstddef>
#include <string_view>

#include "server/http/Answer.h"
#include "server/http/Request.h"
#include "server/services/economy/CoinCredit.h"

namespace server {

// The shared shape of the economy endpoints' answers.
class RewardAnswer {
public:
    // An answer that credits coins: "uid" and "lt" echo the request (the client accepts a credit
    // only when both match), "coins" is the amount paid.
    static Answer credit(const Request& request, std::string_view idCode, const CoinCredit& credit);
    // The ok answer of a load: "uid" echoes the player.
    static Answer load(std::string_view idCode);
};

}  // namespace server
