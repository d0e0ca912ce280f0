#pragma once

#include <atomic>
#include <cstdint>

#include "engine/base/UnixClock.h"

namespace engine {

// A Unix clock that only moves when told to, so that tests control "now".
class VirtualUnixClock final : public UnixClock {
public:
    explicit VirtualUnixClock(std::int64_t startMilliseconds = 0)
        : milliseconds_(startMilliseconds) {}

    std::int64_t nowMilliseconds() const override { return milliseconds_.load(); }
    void setMilliseconds(std::int64_t milliseconds) { milliseconds_.store(milliseconds); }

private:
    std::atomic<std::int64_t> milliseconds_;
};

}  // namespace engine
