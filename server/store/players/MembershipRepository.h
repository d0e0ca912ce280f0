#pragma once

#include <cstdint>

#include "server/store/Transaction.h"

namespace server {

// What the player record says about VIP cards and banks.
class MembershipRepository {
public:
    // The highest VIP type active at `now` (expiration not before it), 0 for none.
    static int activeVipType(Transaction& transaction, std::int64_t playerId, std::int64_t now);
    static bool hasActiveBank(Transaction& transaction, std::int64_t playerId);
};

}  // namespace server
