#pragma once

#include "server/base/Clock.h"

namespace server {

// Unix time from the operating system's real-time clock.
class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
    // One process-wide instance for servers that are given no clock of their own.
    static SystemClock& instance();
};

}  // namespace server
