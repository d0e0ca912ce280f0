/*
 * Reads the system clock and cuts its time since the epoch to whole milliseconds.
 */
#include "engine/base/SystemUnixClock.h"

#include <chrono>

namespace engine {

std::int64_t SystemUnixClock::nowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
