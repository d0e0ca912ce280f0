#pragma once

#include <cstdint>

#include "server/math/PlayerProgress.h"
#include "server/store/players/PlayerStandingRepository.h"

namespace server {

// Moves a player along the levels: experience fills the bars, every level completed pays its
// coins and status points, and the status level follows the points.
class ProgressService {
public:
    // Adds `experience` to `standing` (level, experience, status points and level; the caller
    // saves them) and returns the reward coins of the levels completed, in millionths, for the
    // caller to credit with the change that earned them.
    static std::int64_t award(PlayerStanding& standing, std::uint64_t experience);
};

}  // namespace server
