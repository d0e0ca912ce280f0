#pragma once

namespace engine {

// The monotonic time the Director measures frames with, in seconds from an arbitrary start.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double now() const = 0;
};

}  // namespace engine
