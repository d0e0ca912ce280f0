/*
 * Reads wall time in whole seconds, which can jump when the machine's clock is set.
 */
#include "server/base/SystemClock.h"

#include <chrono>

namespace server {

std::int64_t SystemClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

SystemClock& SystemClock::instance() {
    // Built on first use; C++ makes this initialization thread-safe.
    static SystemClock clock;
    return clock;
}

}  // namespace server
