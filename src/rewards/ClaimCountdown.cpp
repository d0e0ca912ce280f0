/*
 * Keeps a floored running total of the passed seconds: with 10 remaining, `step(1.5)` stores 1 and
 * returns 9.
 */
#include "rewards/ClaimCountdown.h"

#include <cmath>

std::optional<std::int64_t> ClaimCountdown::step(double seconds) {
    elapsed_ = static_cast<std::int64_t>(std::floor(static_cast<double>(elapsed_) + seconds));
    const std::int64_t shown = remaining_ - elapsed_;
    if (shown > 0) {
        return shown;
    }
    return std::nullopt;
}
