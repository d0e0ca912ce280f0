#pragma once

#include <functional>

namespace engine::testing {
class Harness;
}

// Loops that run a harness's frames until something holds.
class FrameWait {
public:
    FrameWait() = delete;

    // Runs 1/60 s frames on the virtual clock until `condition` holds (looked at before each
    // frame and after the last) or `seconds` of virtual time have passed; whether it held.
    static bool runUntil(engine::testing::Harness& harness, const std::function<bool()>& condition,
                         double seconds);
    // For work outside the process (a loopback server, libcurl's workers): runs a frame about
    // every millisecond of wall time until `condition` holds, for at most `wallSeconds` (a
    // bound generous enough for a machine loaded by a parallel build).
    static bool stepUntilArrived(engine::testing::Harness& harness,
                                 const std::function<bool()>& condition, double wallSeconds = 30.0);
};
