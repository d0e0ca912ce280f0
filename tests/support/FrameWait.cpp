/*
 * Both loops test the condition before each frame, so one that already holds costs no frame; they
 * differ in the clock that limits them.
 */
#include "tests/support/FrameWait.h"

#include <chrono>
#include <thread>

#include "engine/testing/Harness.h"

bool FrameWait::runUntil(engine::testing::Harness& harness, const std::function<bool()>& condition,
                         double seconds) {
    // The small margin absorbs rounding: 60 frames of 1/60 s may sum to just under 1.0, which
    // would otherwise cost a 61st frame.
    const double end = harness.elapsedSeconds() + seconds - 1e-9;
    while (!condition()) {
        if (harness.elapsedSeconds() >= end) {
            return false;
        }
        harness.stepFrames(1);
    }
    return true;
}

bool FrameWait::stepUntilArrived(engine::testing::Harness& harness,
                                 const std::function<bool()>& condition, double wallSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        harness.stepFrames(1);
    }
    return true;
}
