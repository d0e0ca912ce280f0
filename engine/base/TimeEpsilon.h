#pragma once

namespace engine {

// Frame times add up in floating point: 120 steps of 1/60 s may fall a hair short of 2 s. Timers
// and actions count a time within this margin as reached, far below any frame length.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
