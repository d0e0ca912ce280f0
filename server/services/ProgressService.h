#pragma once

#include <cstdint>
#include <string_view>

#include "server/math/PlayerProgress.h"
#include "server/store/PlayerStandingRepository.h"
#include "server/store/Transaction.h"

namespace server {

// Moves a player along the levels: experience fills the bars, every level completed pays its
// coins (through the ledger) and status points, and the status level follows the points.
class ProgressService {
public:
    // Adds `experience` to `standing` (level, experience, status points and level; the caller
    // saves them) and credits the reward coins. False when the credit failed.
    static bool award(Transaction& transaction, PlayerStanding& standing, std::uint64_t experience,
                      std::string_view reference, std::int64_t now);
};

}  // namespace server
