#pragma once

#include "engine/base/UnixClock.h"

namespace engine {

// The operating system's wall clock.
class SystemUnixClock final : public UnixClock {
public:
    std::int64_t nowMilliseconds() const override;
};

}  // namespace engine
