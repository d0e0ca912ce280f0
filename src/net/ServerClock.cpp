/*
 * Counts frame seconds on top of a base time; start() sets the base and decides whether a timer
 * feeds advance().
 */
#include "net/ServerClock.h"

#include "net/ApplicationTimers.h"

ServerClock& ServerClock::getInstance() {
    static ServerClock instance;
    return instance;
}

void ServerClock::start(std::int64_t serverTime) {
    ApplicationTimers::unschedule(kTimerKey);
    reset(serverTime);
    if (serverTime > 0) {
        ApplicationTimers::schedule([this](float dt) { advance(dt); }, kTimerKey, 0.0f);
    }
}

void ServerClock::reset(std::int64_t serverTime) {
    base_ = serverTime;
    elapsed_ = 0.0;
}

void ServerClock::advance(double seconds) {
    if (base_ > 0) {
        elapsed_ += seconds;
    }
}

std::int64_t ServerClock::now() const {
    // The cast drops the fraction: base 1000 with 2.9 seconds elapsed gives 1002.
    return base_ + static_cast<std::int64_t>(elapsed_);
}
