/*
 * Admits the first occurrence at once; a refused one does not restart the interval, so steady
 * failures still get logged.
 */
#include "server/base/LogThrottle.h"

namespace server {

std::optional<std::int64_t> LogThrottle::admit(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (lastLogged_ && now - *lastLogged_ < interval_) {
        ++suppressed_;
        return std::nullopt;
    }
    lastLogged_ = now;
    const std::int64_t suppressed = suppressed_;
    suppressed_ = 0;
    return suppressed;
}

}  // namespace server
