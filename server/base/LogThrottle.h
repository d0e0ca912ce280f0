#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace server {

// Lets a failure that repeats (a checkpoint that keeps failing, a full disk) reach the log once
// per interval instead of with every attempt, and says how many attempts went unlogged between.
// Thread-safe; the caller passes the time, so that it is tested without waiting.
class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(Clock::duration interval) : interval_(interval) {}

    // The number of occurrences left unlogged since the last logged one when this one is to be
    // logged; nothing when it falls within the interval (and is counted instead).
    std::optional<std::int64_t> admit(Clock::time_point now);

private:
    const Clock::duration interval_;
    std::mutex mutex_;
    std::optional<Clock::time_point> lastLogged_;
    std::int64_t suppressed_ = 0;
};

}  // namespace server
