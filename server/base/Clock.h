#pragma once

#include <cstdint>

namespace server {

// The server's source of Unix time in whole seconds; tests pass a ManualClock to move it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

}  // namespace server
