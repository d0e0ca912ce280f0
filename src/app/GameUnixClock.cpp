/*
 * Asks engine::UnixClock::current() at each call, so a clock installed later counts.
 */
#include "app/GameUnixClock.h"

#include "engine/base/UnixClock.h"

std::int64_t GameUnixClock::now() const {
    return engine::UnixClock::current().nowSeconds();
}
