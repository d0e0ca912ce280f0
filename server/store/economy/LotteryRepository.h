#pragma once

#include <cstdint>
#include <optional>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the lottery_draws table.
class LotteryRepository {
public:
    // Records a turn of the wheel; its id, the reference of the prize's ledger row.
    static std::optional<std::int64_t> recordDraw(Transaction& transaction, std::int64_t playerId,
                                                  int stage, int sector, std::int64_t prize,
                                                  std::int64_t now);
    // Whether the player turned the wheel of `stage` at or after `since`.
    static bool drewSince(Transaction& transaction, std::int64_t playerId, int stage,
                          std::int64_t since);
};

}  // namespace server
