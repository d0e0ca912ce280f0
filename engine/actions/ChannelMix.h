#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// The 8-bit value at progress t between two others, rounded; eases that overshoot clamp to the
// channel's range.
inline std::uint8_t mixChannel(std::uint8_t from, std::uint8_t to, float t) {
    const float mixed = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
}

}  // namespace engine
