#pragma once

#include <atomic>

#include "server/base/Clock.h"

namespace server {

// A clock that only moves when told to; safe to read from the server's worker threads.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start) : now_(start) {}

    std::int64_t now() const override { return now_.load(); }
    void set(std::int64_t time) { now_.store(time); }
    void advance(std::int64_t seconds) { now_.fetch_add(seconds); }

private:
    std::atomic<std::int64_t> now_;
};

}  // namespace server
