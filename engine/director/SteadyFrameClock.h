#pragma once

#include "engine/director/FrameClock.h"

namespace engine {

// The platform's monotonic clock; the Director's default.
class SteadyFrameClock final : public FrameClock {
public:
    double now() const override;
};

}  // namespace engine
