/*
 * Keeps the process-wide clock in an atomic pointer. The release store pairs with the acquire
 * load, so a reader sees the installed clock fully set up.
 */
#include "engine/base/UnixClock.h"

#include <atomic>

#include "engine/base/SystemUnixClock.h"

namespace engine {
namespace {

const SystemUnixClock systemClock;
std::atomic<const UnixClock*> installedClock{&systemClock};

}  // namespace

const UnixClock& UnixClock::current() {
    return *installedClock.load(std::memory_order_acquire);
}

void UnixClock::install(const UnixClock* clock) {
    installedClock.store(clock ? clock : &systemClock, std::memory_order_release);
}

}  // namespace engine
