#pragma once

#include <cstdint>

#include "rewards/VIPInfo.h"

// What one VIP card shows at a server time: whether the type is active, the days-left badge
// and, once claimed, how long until the next daily claim. Pure.
struct VIPCardState {
    static constexpr std::int64_t kDaySeconds = 86400;
    // Badges below this many days switch to the warning digits.
    static constexpr int kWarningBadgeBelow = 8;

    // Active when the server time is known and the expiration has not passed.
    static VIPCardState at(const VIPInfo& info, std::int64_t now);

    bool active = false;
    // Days left, counting the current one (1 on the last day).
    std::int64_t badgeDays = 0;
    // Seconds until the daily coins may be claimed again; 0 or less when they may now.
    std::int64_t claimRemaining = 0;

    bool claimable() const { return active && claimRemaining <= 0; }
    bool warningBadge() const { return badgeDays < kWarningBadgeBelow; }
};
