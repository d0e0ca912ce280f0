#pragma once

#include <cstdint>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the logins table.
class LoginRepository {
public:
    static void record(Transaction& transaction, std::int64_t playerId, int passportType,
                       int platform, bool newPlayer, std::int64_t now);
};

}  // namespace server
