/*
 * Interpolates from the step number, so rounding never accumulates; a step count below 1 becomes
 * 1.
 */
#include "lobby/CountUp.h"

#include <algorithm>

CountUp::CountUp(double from, double to, int steps)
    : from_(from), to_(to), steps_(std::max(steps, 1)) {}

double CountUp::next() {
    step_ = std::min(step_ + 1, steps_);
    if (isDone()) {
        return to_;
    }
    return from_ + (to_ - from_) * step_ / steps_;
}
