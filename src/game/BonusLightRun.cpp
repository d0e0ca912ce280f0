/*
 * Turns frame times into single steps round the ring: start() sets the run going, advance() moves
 * it frame by frame, and beginStop() swaps the speed-up curve for a slow-down whose last step
 * lands on the result.
 */
#include "game/BonusLightRun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinimumSteps = 12;
constexpr float kStepsPerSecond = 10.0f;

float circularEaseIn(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}

float circularEaseOut(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}

}  // namespace

// From 20 to 3 gives -17, wrapped to 7, then raised by a full round to 31; equal boxes give 24.
int BonusLightRun::stepsTo(int from, int to) {
    int steps = to - from;
    if (from >= to) {
        steps += kBoxes;
    }
    if (steps < kMinimumSteps) {
        steps += kBoxes;
    }
    return steps;
}

void BonusLightRun::start(int box) {
    phase_ = Phase::Running;
    box_ = box;
    elapsed_ = 0.0f;
    stepCount_ = 1;
}

bool BonusLightRun::advance(float dt) {
    switch (phase_) {
        case Phase::Running:
            return advanceRunning(dt);
        case Phase::Stopping:
            return advanceStopping(dt);
        case Phase::Idle:
            break;
    }
    return false;
}

bool BonusLightRun::advanceRunning(float dt) {
    elapsed_ += dt;
    // The curve meters the steps: the first is due at about 0.44 s. Testing the time first keeps
    // the square root's argument positive; past one second every call steps.
    if (elapsed_ < kSpeedUpSeconds &&
        circularEaseIn(elapsed_) < static_cast<float>(stepCount_) / kStepsPerSecond) {
        return false;
    }
    if (elapsed_ < kSpeedUpSeconds) {
        ++stepCount_;
    }
    step();
    return true;
}

void BonusLightRun::beginStop(int result) {
    phase_ = Phase::Stopping;
    steps_ = stepsTo(box_, result);
    duration_ = static_cast<float>(steps_) / kStepsPerSecond;
    elapsed_ = 0.0f;
    stepCount_ = 0;
}

bool BonusLightRun::advanceStopping(float dt) {
    if (stepCount_ >= steps_) {
        return false;
    }
    elapsed_ += dt;
    // Capped at 1, where every remaining step is due.
    const float progress = circularEaseOut(std::min(elapsed_ / duration_, 1.0f));
    if (progress < static_cast<float>(stepCount_) / static_cast<float>(steps_)) {
        return false;
    }
    ++stepCount_;
    step();
    return true;
}
