#pragma once

#include <cstdint>

namespace engine {

// The source of the current Unix time for everything that asks for "now" (request stamps,
// server-clock checks). One clock is installed process-wide; tests install a virtual one.
class UnixClock {
public:
    virtual ~UnixClock() = default;

    virtual std::int64_t nowMilliseconds() const = 0;
    std::int64_t nowSeconds() const { return nowMilliseconds() / 1000; }

    // The installed clock; the system clock unless another one is installed.
    static const UnixClock& current();
    // Installs `clock` (not owned; it must outlive its installation); null restores the system
    // clock. Safe to call while other threads read the clock.
    static void install(const UnixClock* clock);
};

}  // namespace engine
