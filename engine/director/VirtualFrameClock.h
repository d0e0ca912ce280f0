#pragma once

#include "engine/director/FrameClock.h"

namespace engine {

// A frame clock that moves only when advanced, for headless runs and tests.
class VirtualFrameClock final : public FrameClock {
public:
    double now() const override { return seconds_; }
    void advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0.0;
};

}  // namespace engine
