#pragma once

#include <cstdint>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The limit on codes that name nothing: a player who typed this many of one kind within 24
// hours is refused further tries of that kind until the oldest is a day old.
class CodeAttempts {
public:
    static constexpr std::int64_t kMissesPerDay = 10;
    static constexpr std::int64_t kWindowSeconds = 86'400;

    static bool exhausted(Transaction& transaction, std::int64_t playerId, std::string_view kind,
                          std::int64_t now);
    static void noteMiss(Transaction& transaction, std::int64_t playerId, std::string_view kind,
                         std::int64_t now);
};

}  // namespace server
